/*
 * Builds the message for a failed meter request; zero means no code to show.
 */
#include "presentation/usb_failure_text.h"

wxString UsbFailureText(std::uint8_t code) {
    if (code != 0) return wxString::Format(L"Pročitajte kod neuspjele pogreške: %d", static_cast<int>(code));
    return L"USB spajanje neuspješno";
}

const wchar_t* const kEraseQuestionCaption = L"Upozorenje: obrisati podatke";
