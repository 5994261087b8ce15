// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>

#include <array>
#include <utility>

// The named keys with their stored key codes. The numbering is positional on the ANSI
// keyboard and is what stored shortcuts hold; KeyCodeTable maps it to X11 keycodes.
// Listed once here so the constants and the table of names cannot drift apart.
// clang-format off
#define BINZO_HOTKEYS_NAMED_KEYS(X)                                                              \
    X(a, 0) X(b, 11) X(c, 8) X(d, 2) X(e, 14) X(f, 3) X(g, 5) X(h, 4) X(i, 34) X(j, 38)         \
    X(k, 40) X(l, 37) X(m, 46) X(n, 45) X(o, 31) X(p, 35) X(q, 12) X(r, 15) X(s, 1) X(t, 17)    \
    X(u, 32) X(v, 9) X(w, 13) X(x, 7) X(y, 16) X(z, 6)                                           \
    X(zero, 29) X(one, 18) X(two, 19) X(three, 20) X(four, 21) X(five, 23) X(six, 22)            \
    X(seven, 26) X(eight, 28) X(nine, 25)                                                        \
    X(capsLock, 57) X(shift, 56) X(function, 63) X(control, 59) X(option, 58) X(command, 55)     \
    X(rightCommand, 54) X(rightOption, 61) X(rightControl, 62) X(rightShift, 60)                 \
    X(returnKey, 36) X(backslash, 42) X(backtick, 50) X(comma, 43) X(equal, 24) X(minus, 27)     \
    X(period, 47) X(quote, 39) X(semicolon, 41) X(slash, 44) X(space, 49) X(tab, 48)             \
    X(leftBracket, 33) X(rightBracket, 30)                                                       \
    X(pageUp, 116) X(pageDown, 121) X(home, 115) X(end, 119) X(upArrow, 126)                     \
    X(rightArrow, 124) X(downArrow, 125) X(leftArrow, 123)                                       \
    X(escape, 53) X(deleteKey, 51) X(deleteForward, 117) X(help, 114) X(mute, 74)                \
    X(volumeUp, 72) X(volumeDown, 73)                                                            \
    X(f1, 122) X(f2, 120) X(f3, 99) X(f4, 118) X(f5, 96) X(f6, 97) X(f7, 98) X(f8, 100)          \
    X(f9, 101) X(f10, 109) X(f11, 103) X(f12, 111) X(f13, 105) X(f14, 107) X(f15, 113)           \
    X(f16, 106) X(f17, 64) X(f18, 79) X(f19, 80) X(f20, 90)                                      \
    X(keypad0, 82) X(keypad1, 83) X(keypad2, 84) X(keypad3, 85) X(keypad4, 86) X(keypad5, 87)    \
    X(keypad6, 88) X(keypad7, 89) X(keypad8, 91) X(keypad9, 92) X(keypadClear, 71)               \
    X(keypadDecimal, 65) X(keypadDivide, 75) X(keypadEnter, 76) X(keypadEquals, 81)              \
    X(keypadMinus, 78) X(keypadMultiply, 67) X(keypadPlus, 69)
// clang-format on

namespace Hotkeys {

// A key code; every integer forms a key. `return` and `delete` are C++ keywords, so those two
// constants are `returnKey` and `deleteKey`.
struct Key
{
    constexpr explicit Key(qint64 rawValue)
        : rawValue(rawValue)
    { }
    friend constexpr bool operator==(Key, Key) = default;

    qint64 rawValue;

#define BINZO_DECLARE_KEY(name, code) static const Key name;
    BINZO_HOTKEYS_NAMED_KEYS(BINZO_DECLARE_KEY)
#undef BINZO_DECLARE_KEY
};

#define BINZO_DEFINE_KEY(name, code) inline constexpr Key Key::name {code};
BINZO_HOTKEYS_NAMED_KEYS(BINZO_DEFINE_KEY)
#undef BINZO_DEFINE_KEY

inline size_t qHash(Key key, size_t seed = 0)
{
    return ::qHash(key.rawValue, seed);
}

#define BINZO_NAME_KEY(name, code) std::pair {#name, Key::name},
inline constexpr std::array kNamedKeys = {BINZO_HOTKEYS_NAMED_KEYS(BINZO_NAME_KEY)};
#undef BINZO_NAME_KEY

} // namespace Hotkeys
