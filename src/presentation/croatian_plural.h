#pragma once
#include <wx/string.h>

// Which of Croatian's three plural forms a count takes, by the rule the
// program's Croatian catalogue declares (its Plural-Forms line): 0 for 1, 21,
// 31...; 1 for 2-4, 22-24...; 2 for the rest (0, 5-20, 25...).
int CroatianPluralForm(unsigned long n);

// The form of three that fits n (e.g. "zapis", "zapisa", "zapisa").
wxString CroatianPlural(unsigned long n, const wxString& one, const wxString& few, const wxString& many);
