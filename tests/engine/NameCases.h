// Names that must and must not match without regard to case, in several scripts. The engine's
// own comparison and the system's, which the program uses on Windows, are both held to it.
#pragma once

struct NameCase {
    const char* what;
    const char* a;
    const char* b;
    bool same;
};

inline constexpr NameCase NameCases[] = {
    {"ASCII", "Tea", "tEA", true},
    {"Latin with accents", "Crème brûlée", "CRÈME BRÛLÉE", true},
    {"an accent is not its bare letter", "Cafe", "Café", false},
    {"Cyrillic", "Чай", "ЧАЙ", true},
    {"Cyrillic io", "ёлка", "ЁЛКА", true},
    {"Greek with a final sigma", "ΟΔΟΣ", "οδος", true},
    {"Greek final and middle sigma", "σ", "ς", true},
    {"German sharp s is double s", "Straße", "STRASSE", true},
    {"German capital sharp s", "STRAẞE", "straße", true},
    {"hyphens count", "co-op", "coop", false},
    {"CJK has no case", "お茶", "お茶", true},
    {"CJK differs", "茶", "お茶", false},
    {"emoji", "Tea ☕ 🍵", "TEA ☕ 🍵", true},
    {"Armenian", "թեյ", "ԹԵՅ", true},
    {"one longer", "Чай", "Чайник", false},
};
