/*
 * Both directions look up an iconv name for the code page and share one conversion loop, differing
 * in the replacement and the bytes skipped after a failure. UTF-16 text is handed over as raw
 * little-endian bytes, two per unit.
 */
#include "platform/os/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

const char* IconvName(UINT codePage)
{
    switch (codePage) {
    case CP_SHIFT_JIS: return "CP932";
    case CP_UTF8: return "UTF-8";
    default: return nullptr;
    }
}

// Runs iconv over the whole input; on an invalid or unconvertible sequence it
// emits `replacement` and skips `skipUnit` input bytes, so every input converts.
std::string Convert(const char* to, const char* from, const char* input, std::size_t inputSize,
                    std::string_view replacement, std::size_t skipUnit)
{
    iconv_t cd = iconv_open(to, from);
    // The caller then gets the same empty string as for an unknown code page.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(input);
    std::size_t inLeft = inputSize;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (r != static_cast<std::size_t>(-1))
            break;
        // The buffer filled up; iconv has already moved in and inLeft past what it converted, so
        // the next pass resumes there.
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a sequence cut off at the end): replace and skip.
        out.append(replacement);
        const std::size_t skip = inLeft < skipUnit ? inLeft : skipUnit;
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

} // namespace

WideString MultiByteToWide(UINT codePage, std::string_view text)
{
    const char* name = IconvName(codePage);
    if (!name || text.empty())
        return {};
    static const char16_t kReplacement = 0xFFFD;
    // Naming the byte order keeps iconv from putting a byte order mark in front of the text.
    const std::string bytes = Convert("UTF-16LE", name, text.data(), text.size(),
                                      std::string_view(reinterpret_cast<const char*>(&kReplacement), 2), 1);
    WideString out(bytes.size() / 2, u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

std::string WideToMultiByte(UINT codePage, std::u16string_view text)
{
    const char* name = IconvName(codePage);
    if (!name || text.empty())
        return {};
    return Convert(name, "UTF-16LE", reinterpret_cast<const char*>(text.data()), text.size() * 2, "?", 2);
}
