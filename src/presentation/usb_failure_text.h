#pragma once
#include <cstdint>
#include <wx/string.h>

// What the user is told when the meter did not do what was asked: the meter's
// own error code when it gives one (read with ReadErrorCode), otherwise that
// the connection failed.
wxString UsbFailureText(std::uint8_t meterErrorCode);

// The erase confirmation.
extern const wchar_t* const kEraseQuestionCaption;
