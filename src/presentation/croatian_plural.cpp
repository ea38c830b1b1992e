/*
 * Chooses a noun form from a count's last digit, with the last two digits setting the teens apart:
 * 21 gives 0 but 11 gives 2.
 */
#include "presentation/croatian_plural.h"

int CroatianPluralForm(unsigned long n) {
    if (n % 10 == 1 && n % 100 != 11) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) return 1;
    return 2;
}

wxString CroatianPlural(unsigned long n, const wxString& one, const wxString& few, const wxString& many) {
    switch (CroatianPluralForm(n)) {
    case 0:
        return one;
    case 1:
        return few;
    default:
        return many;
    }
}
