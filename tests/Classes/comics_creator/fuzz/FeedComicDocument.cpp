/*
 * Holds the round-trip check in one function, so that the fuzzer and the corpus test apply the
 * same rule.
 */
#include "FeedComicDocument.h"

#include <cstdlib>
#include <string>

#include "comics_creator/ComicDocument.h"

namespace comicfuzz {

void feedComicDocument(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    comicscreatorv2::ComicDocument doc;
    // Bytes that do not read are an accepted outcome, not a finding.
    if (!comicscreatorv2::ComicDocument::read(text, doc)) {
        return;
    }
    comicscreatorv2::ComicDocument again;
    if (!comicscreatorv2::ComicDocument::read(doc.write(), again) || !(again == doc)) {
        // Aborting ends the process, so a mismatch cannot pass unnoticed in either caller.
        std::abort();
    }
}

}  // namespace comicfuzz
