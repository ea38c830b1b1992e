/*
 * Gives a Windows command-line program UTF-8 arguments and output, and lets it run another program
 * in its place. RunProgramBeside looks for the executable in two folders, rebuilds the command
 * line from this process's own arguments through AppendQuoted, waits for the child and passes its
 * exit code on.
 */
#ifdef _WIN32
#include "cli/windows_console.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include "settings/native_path.h"
#include "settings/utf8_text.h"

namespace {

// One argument quoted so that the C runtime of the program started reads it
// back as it was (backslashes double only before a quote).
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    // An empty argument needs quotes too, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, one backslash becomes three: two that read back as one, and one that
        // escapes the quote. Before another character the run stays as it is.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // The closing quote follows, so trailing backslashes are doubled; otherwise they could escape
    // it.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

} // namespace

std::vector<std::string> Utf8Arguments() {
    std::vector<std::string> args;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int i = 0; i < argc; ++i) args.push_back(Utf8Bytes(wxString(argv[i])));
    LocalFree(argv);
    return args;
}

void UseUtf8Console() {
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

int RunProgramBeside(const std::string& relativeDir, const std::string& name) {
    wchar_t self[32768];
    const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    if (n == 0 || n >= 32768) return -1;
    std::wstring dir(self, n);
    // Keeps the last separator; without one, npos + 1 is 0 and dir ends up empty.
    dir.erase(dir.find_last_of(L"\\/") + 1);
    const std::wstring exe = WidePath(name + ".exe");
    for (const std::wstring& path : {dir + exe, dir + WidePath(relativeDir) + L"\\" + exe}) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        int argc = 0;
        wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
        std::wstring line;
        AppendQuoted(line, path);
        for (int i = 1; argv && i < argc; ++i) {
            line += L' ';
            AppendQuoted(line, argv[i]);
        }
        if (argv) LocalFree(argv);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        // What is buffered here must come out before the child writes to the same streams.
        std::fflush(stdout);
        std::fflush(stderr);
        // The call needs a writable line, hence data(). A failed start returns -1 without trying
        // the second folder.
        if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &process))
            return -1;
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 2;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // A program that crashed ends with an NTSTATUS such as 0xC0000005.
        return code <= 255 ? static_cast<int>(code) : 2;
    }
    return -1;
}
#endif
