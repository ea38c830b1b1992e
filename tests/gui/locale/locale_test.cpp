// Under a Croatian desktop GTK's own dialogs and the date fields speak
// Croatian, while every file the program writes keeps the C locale's bytes.
#include <dlfcn.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <set>

#include <wx/colordlg.h>
#include <wx/datectrl.h>

#include "main_window_fixture.h"
#include "records/live_journal.h"
#include "records/workspace_file.h"
#include "settings/app_settings.h"
#include "window/command_ids.h"
#include "window/language.h"

namespace fs = std::filesystem;

namespace {

// The hr_HR locale made in a private folder: a fresh system need not have it.
class CroatianDesktop {
public:
    // The locale is compiled under the test's own folder, with the path in quotes for the shell. A
    // zero exit and a file on disk are both needed before made turns true, and SetUp refuses to
    // run a test without it.
    explicit CroatianDesktop(const fs::path& folder) : locales(folder / "locales") {
        fs::create_directories(locales);
        const std::string make =
            "localedef -i hr_HR -f UTF-8 '" + (locales / "hr_HR.UTF-8").string() + "' >/dev/null 2>&1";
        made = std::system(make.c_str()) == 0 && fs::exists(locales / "hr_HR.UTF-8");
    }
    ~CroatianDesktop() { Leave(); }
    // LOCPATH and LC_ALL must be in the environment before FollowDesktopLanguage runs, because the
    // C library looks there when a locale is chosen. LC_ALL overrides LANG and the single LC_
    // variables, so the machine's own language has no say. Asking setlocale with a null name only
    // reads the current locale, which shows whether the switch took place.
    bool Enter() {
        setenv("LOCPATH", locales.c_str(), 1);
        setenv("LC_ALL", "hr_HR.UTF-8", 1);
        FollowDesktopLanguage();
        return std::string(std::setlocale(LC_MESSAGES, nullptr)) == "hr_HR.UTF-8";
    }
    // Clearing the variables does not change a running process, so the two categories are also set
    // back by hand. It can be called twice without harm, as happens when TearDown and then the
    // destructor run.
    void Leave() {
        unsetenv("LC_ALL");
        unsetenv("LOCPATH");
        std::setlocale(LC_MESSAGES, "C");
        std::setlocale(LC_TIME, "C");
    }
    bool made = false;

private:
    fs::path locales;
};

// Every label GTK put in a widget, its internal children included.
using Forall = void (*)(void* container, void (*callback)(void* widget, void* data), void* data);
using TypeGetter = unsigned long (*)();
using IsA = int (*)(void* instance, unsigned long type);
using LabelText = const char* (*)(void* label);

// The functions are looked up by name in the libraries already loaded, so no GTK header is needed.
// The casts bypass type checking, so the aliases above have to match the C signatures by hand. A
// name that is not found gives null.
struct Gtk {
    Forall forall = reinterpret_cast<Forall>(dlsym(RTLD_DEFAULT, "gtk_container_forall"));
    TypeGetter containerType = reinterpret_cast<TypeGetter>(dlsym(RTLD_DEFAULT, "gtk_container_get_type"));
    TypeGetter labelType = reinterpret_cast<TypeGetter>(dlsym(RTLD_DEFAULT, "gtk_label_get_type"));
    IsA isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    LabelText text = reinterpret_cast<LabelText>(dlsym(RTLD_DEFAULT, "gtk_label_get_text"));
    bool Ready() const { return forall && containerType && labelType && isA && text; }
};

// It has the callback's own signature, so gtk_container_forall can call it again for each child
// and the walk goes down the whole tree. Both checks are made on every widget, as neither kind
// rules out the other. The pointers are used unchecked, so Ready must have been asserted first.
void CollectLabels(void* widget, void* data) {
    static const Gtk gtk;
    auto* labels = static_cast<std::set<std::string>*>(data);
    if (gtk.isA(widget, gtk.labelType())) labels->insert(gtk.text(widget));
    if (gtk.isA(widget, gtk.containerType())) gtk.forall(widget, CollectLabels, data);
}

// The dialog is built anew on each call and never run modally, so its labels come from the locale
// in force at that moment. The texts are copied into the set and outlive the dialog.
std::set<std::string> FileChooserLabels() {
    wxFileDialog dialog(nullptr, "Otvori", wxString(), wxString(), "*.vqd", wxFD_OPEN);
    gui::PumpEvents();
    std::set<std::string> labels;
    CollectLabels(dialog.GetHandle(), &labels);
    return labels;
}

std::set<std::string> ColourChooserLabels() {
    wxColourData data;
    data.SetColour(*wxBLUE);
    wxColourDialog dialog(nullptr, &data);
    gui::PumpEvents();
    std::set<std::string> labels;
    CollectLabels(dialog.GetHandle(), &labels);
    return labels;
}

class LocaleTest : public MainWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(desktop.made) << "localedef could not make hr_HR.UTF-8"; }
    void TearDown() override {
        desktop.Leave();
        MainWindowTest::TearDown();
    }
    // dir belongs to the base class, so it is already constructed when this initialiser uses it.
    CroatianDesktop desktop{dir};
};

TEST_F(LocaleTest, GtkDialogsAndDatesFollowACroatianDesktop) {
    Start();
    ASSERT_TRUE(Gtk().Ready());
    // The English labels are checked first. Without that, their absence under Croatian could just
    // mean that GTK had renamed them.
    const std::set<std::string> english = FileChooserLabels();
    ASSERT_TRUE(english.count("Other Locations")) << "the C locale's file chooser";
    ASSERT_TRUE(ColourChooserLabels().count("Hue:")) << "the C locale's colour dialog";

    ASSERT_TRUE(desktop.Enter());
    const std::set<std::string> croatian = FileChooserLabels();
    EXPECT_FALSE(croatian.count("Other Locations"));
    EXPECT_TRUE(croatian.count("Ostale lokacije"));
    const std::set<std::string> colours = ColourChooserLabels();
    EXPECT_FALSE(colours.count("Hue:"));
    EXPECT_TRUE(colours.count("Nijansa:"));
    EXPECT_TRUE(colours.count("Odaberi"));

    wxFrame window(nullptr, wxID_ANY, "datum");
    wxDatePickerCtrl date(&window, wxID_ANY, wxDateTime(5, wxDateTime::Mar, 2010), wxDefaultPosition,
                          wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    wxString shown;
    // The date's text field is a child of the picker. If none is found, shown stays empty and the
    // comparison fails.
    for (wxWindow* child : date.GetChildren())
        if (auto* text = dynamic_cast<wxTextEntry*>(child)) shown = text->GetValue();
    EXPECT_EQ(shown.utf8_string(), "05.03.2010") << "day first, as Croatian dates are written";

    // The program's own texts stay ours, and numbers keep their point.
    EXPECT_EQ(wxGetTranslation("&Cancel").utf8_string(), wxString(L"&Odustani").utf8_string());
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C");
    // A Croatian LC_NUMERIC would give 1,50 here.
    EXPECT_EQ(wxString::Format("%.2f", 1.5), "1.50");
}

// The workspace, both forms of the CSV, a live journal and the preferences,
// each written once under C and once under hr_HR.UTF-8.
std::map<std::string, std::string> WrittenFiles(MainFrame* frame, const fs::path& dir,
                                                const std::vector<Storage>& records) {
    fs::create_directories(dir);
    std::map<std::string, std::string> files;
    frame->session.records = records;
    frame->session.workspacePath = (dir / "ws.vqd").string();
    gui::Command(frame, ID_SAVE_WORKSPACE);
    files["ws.vqd"] = gui::FileText(dir / "ws.vqd");

    wxString error;
    {
        std::unique_ptr<LiveJournal> journal = LiveJournal::Create(dir.string(), records[0], &error);
        // An ASSERT cannot be used in a function that returns a value, hence EXPECT and the test
        // of the pointer below.
        EXPECT_TRUE(journal) << error.utf8_string();
        const JournalSample samples[] = {{60, 100}, {61, 1234}};
        if (journal) {
            EXPECT_TRUE(journal->Append(samples));
        }
    }
    // The block above has already destroyed the journal, so its file is closed before it is read.
    // The CSV files are exported later and cannot get mixed in.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() != ".vqd") files["journal"] += gui::FileText(entry.path());
    return files;
}

TEST_F(LocaleTest, FilesAreTheSameByteForByteUnderACroatianDesktop) {
    Start();
    Storage record = MakeRecord(L"Ulaz 1,5 bar", 4, "5/03/2010 14:31:00");
    const std::vector<Storage> records{record};
    OpenRecords(records);
    SelectRow(0);

    auto writeAll = [&](const char* name) {
        // The same folder each time: the CSV names its own path.
        const fs::path out = dir / "out";
        std::map<std::string, std::string> files = WrittenFiles(frame, out, records);
        for (int form : {0, 1}) {
            const wxString csv = wxString((out / ("izvoz" + std::to_string(form) + ".csv")).string());
            wxTEST_DIALOG(Menu(ID_EXPORT_CSV), ExpectDialog<wxFileDialog>([&](wxFileDialog* dlg) {
                              gui::SetFileDialogPath(dlg, csv);
                              dlg->SetFilterIndex(form);
                              return wxID_OK;
                          }));
            files["csv" + std::to_string(form)] = gui::FileText(csv.utf8_string());
        }
        // A value other than the zero that Start leaves.
        gAppSettings.flowUnit = 2;
        DestroyFrame();
        files["preferences"] = PreferencesText();
        // Moving the folder away lets the next round start with an empty one at the same path. The
        // preferences are read before Start, which deletes their file.
        fs::rename(out, dir / name);
        Start();
        OpenRecords(records);
        SelectRow(0);
        return files;
    };
    const std::map<std::string, std::string> c = writeAll("c");
    ASSERT_TRUE(desktop.Enter());
    const std::map<std::string, std::string> hr = writeAll("hr");
    for (const auto& [name, bytes] : c) {
        // Two empty files would compare equal, so each must first hold something.
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(hr.at(name), bytes) << name;
    }
}

} // namespace
