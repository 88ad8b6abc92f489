#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <string_view>

namespace corvessa {

// The character sets the games write their text in, as the disassemblies' charmaps give them.
enum class Charset {
    English,  // the US cartridges
    European, // the French, German, Spanish and Italian ones: English plus accented letters
    Japanese, // kana, each voiced kana one byte
};

// The byte that ends a name shorter than its width.
constexpr quint8 TextEnd = 0x50;

// The set of a release's language ("English", "German", "Japanese", ...). Where the language
// is none of those, the width decides: Japanese for names of 5 bytes, else European.
Charset CharsetFor(QStringView language, int nameLength);

// The text a byte stands for: mostly one character, a few ligatures ("'d", "c'"); empty for a
// byte with none.
std::u16string_view CharacterOf(Charset charset, quint8 byte);

// The text up to the terminator or the end of bytes; a byte with no character reads as "?".
QString DecodeText(Charset charset, QByteArrayView bytes);
// The bytes of text, with no terminator. Throws CoreError for a character the set lacks.
QByteArray EncodeText(Charset charset, QStringView text);

} // namespace corvessa
