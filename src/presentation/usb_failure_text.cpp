#include "presentation/usb_failure_text.h"

wxString UsbFailureText(std::uint8_t code) {
    if (code != 0) return wxString::Format(L"Pročitajte kod neuspjele pogreške: %d", static_cast<int>(code));
    return L"USB spajanje neuspješno";
}

const wchar_t* const kEraseQuestionCaption = L"Upozorenje: obrisati podatke";
// Two blanks after "OK", as the meter's users have always seen it.
const wchar_t* const kEraseQuestionText = L"Odaberite OK  kako biste izbrisali sve podatke sa PMX-2 uređaja";
