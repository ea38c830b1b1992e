#include "window/language.h"
#include "window/language_catalogue.h"

#include <dlfcn.h>
#include <libintl.h>

#include <clocale>

#include <map>
#include <string>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

namespace {

constexpr const char* kDomain = "pmxflow-wx";

// GTK draws the buttons of message boxes and stock buttons from its stock
// items, translated through its own catalogue in the system's language. A
// translation function for its domain gives them ours instead, and leaves
// every other text to GTK. Looked up at run time: the toolkit has loaded
// GTK, and nothing else of it is needed.
using TranslateFunc = const char* (*)(const char* label, void* data);
using SetTranslateFunc = void (*)(const char* domain, TranslateFunc func, void* data, void (*notify)(void*));
struct StockItem {
    char* stockId;
    char* label;
    int modifier;
    unsigned keyval;
    char* translationDomain;
};
using StockLookup = int (*)(const char* stockId, StockItem* item);

const char* TranslateStockLabel(const char* label, void*) {
    // GTK keeps the pointer: every answer lives as long as the program.
    static std::map<std::string, std::string> answers;
    const wxString* ours =
        wxTranslations::Get() ? wxTranslations::Get()->GetTranslatedString(label, kDomain) : nullptr;
    if (!ours) return dgettext("gtk30", label);
    auto [it, added] = answers.emplace(label, ours->utf8_string());
    return it->second.c_str();
}

// GTK fills a plain message box (OK, OK/Cancel, Yes/No) with buttons of its
// own, labelled in the system's language whatever the stock function says.
// Given stock labels, wx adds the buttons itself from the stock items, which
// read ours; what each button answers stays the same.
class StockLabelsInMessageBoxes : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box && !box->HasCustomLabels()) {
            box->SetYesNoCancelLabels(wxID_YES, wxID_NO, wxID_CANCEL);
            box->SetOKLabel(wxID_OK);
            box->SetHelpLabel(wxID_HELP);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

void SelectCroatian() {
    static bool selected = false;
    if (selected) return;
    selected = true;

    // In the build tree the catalogue is compiled next to the programs.
    UseCroatianCatalogue(PMX_BUILD_LOCALE_DIR);

    // GTK sets its own function when it first looks up a stock item: let it
    // do that first, then put ours in its place.
    StockButtonLabel("gtk-ok");
    if (auto set = reinterpret_cast<SetTranslateFunc>(dlsym(RTLD_DEFAULT, "gtk_stock_set_translate_func")))
        set("gtk30", TranslateStockLabel, nullptr, nullptr);
    static StockLabelsInMessageBoxes messageBoxes;
    messageBoxes.Register();
    FollowDesktopLanguage();
}

void FollowDesktopLanguage() {
    // Only messages and dates: the toolkit keeps the C locale so that every
    // number written to a file has a decimal point, and LC_NUMERIC stays so.
    // The date picker takes its format from the toolkit's current locale,
    // which can only be the whole of it: keep the C locale's characters and
    // numbers afterwards.
    const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
    wxUILocale::UseDefault();
    std::setlocale(LC_CTYPE, ctype.c_str());
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_TIME, "");
}

wxString StockButtonLabel(const char* stockId) {
    auto lookup = reinterpret_cast<StockLookup>(dlsym(RTLD_DEFAULT, "gtk_stock_lookup"));
    StockItem item{};
    if (!lookup || !lookup(stockId, &item) || !item.label) return wxString();
    return wxString::FromUTF8(item.label);
}
