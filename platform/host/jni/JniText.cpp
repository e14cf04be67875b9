/*
 * Converts text between UTF-8 and UTF-16 by hand and uses that for Java strings in both
 * directions. Each direction decodes to a code point first, replaces what is not valid, then
 * encodes it again, so broken input never stops a conversion.
 */
#include "host/jni/JniText.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a valid code point, which toUtf8 ensures by replacing lone surrogates. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string JniText::toUtf16(const std::string& utf8) {
    std::u16string out;
    // Enough for any input: a unit uses up at least one byte, and a surrogate pair uses four.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        char32_t c = kReplacement;
        size_t len = 1;
        size_t need = 0;
        // The smallest code point allowed for the sequence length. It rejects overlong forms: C0
        // 80 decodes to 0, which is below 0x80.
        char32_t min = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            need = 1, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            need = 2, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            need = 3, c = b & 0x07, min = 0x10000;
        }
        if (need > 0) {
            size_t k = 1;
            for (; k <= need && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) {
                c = (c << 6) | (s[i + k] & 0x3F);
            }
            len = k;  // a broken sequence is replaced as a whole, up to its first stray byte
            // k reaches need + 1 only when all continuation bytes were present; surrogates and
            // values past U+10FFFF are refused too.
            if (k != need + 1 || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                c = kReplacement;
            }
        } else if (b >= 0x80) {
            c = kReplacement;
        }
        i += len;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string JniText::toUtf8(const char16_t* utf16, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char16_t u = utf16[i];
        char32_t c = u;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < length && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
                // The low surrogate was consumed with the high one and must not be read again.
                ++i;
            } else {
                c = kReplacement;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring JniText::toJava(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = toUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string JniText::fromJava(JNIEnv* env, jstring text) {
    if (!text) {
        return "";
    }
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        return "";
    }
    // The length is passed on because GetStringChars does not promise a terminator, and the text
    // may contain zero units.
    std::string out = toUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return out;
}
