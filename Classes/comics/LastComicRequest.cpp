#include "comics/LastComicRequest.h"

#include <cctype>
#include <cstddef>

#include "service/DeploymentSettings.h"

namespace {

constexpr char kWord[] = "tarvelo";
constexpr size_t kWordSize = sizeof(kWord) - 1;
constexpr char kSource[] = "src=\"";
constexpr size_t kSourceSize = sizeof(kSource) - 1;

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool startsWithAt(const std::string& text, size_t at, const char* word, size_t size) {
    if (at + size > text.size()) {
        return false;
    }
    for (size_t i = 0; i < size; ++i) {
        if (lower(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

bool isSrcLetter(char c) {
    const char l = lower(c);
    return l == 's' || l == 'r' || l == 'c';
}

}  // namespace

bool LastComicRequest::init() {
    return init(DeploymentSettings::sharedSettings()->values().newspaperUrl);
}

bool LastComicRequest::init(const std::string& pageUrl) {
    if (pageUrl.empty()) {
        return false;
    }
    return httphelper::Request::init(pageUrl, {kUserAgentLine}, kTimeoutSeconds, kMethodGet);
}

// The search a backtracking matcher would make for Tarvelo[^src]+src="([^"]+) (case-insensitive),
// written out as a scan: the run after the word can only end at its first s, r or c, so that letter must
// open `src="`. Each start costs at most the run up to the next s, r or c, and the word itself holds an
// r, so a long page never costs more than a few passes and never deepens any stack.
std::string LastComicRequest::stripAddress(const std::string& page) {
    for (size_t start = 0; start + kWordSize <= page.size(); ++start) {
        if (!startsWithAt(page, start, kWord, kWordSize)) {
            continue;
        }
        const size_t run = start + kWordSize;
        size_t stop = run;
        while (stop < page.size() && !isSrcLetter(page[stop])) {
            ++stop;
        }
        if (stop == run || !startsWithAt(page, stop, kSource, kSourceSize)) {
            continue;
        }
        const size_t from = stop + kSourceSize;
        size_t to = from;
        while (to < page.size() && page[to] != '"') {
            ++to;
        }
        if (to > from) {
            return page.substr(from, to - from);
        }
    }
    return std::string();
}
