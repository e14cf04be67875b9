/*
 * Checks the MO reader on catalogues built in memory by moBytes, on one compiled by msgfmt and on
 * a path that does not exist. Good catalogues must merge into the reader's table, and lookups
 * answer from that table or return the text asked for. Damaged ones must be refused with a
 * definite code and message while the table stays as it was. The damage is done by overwriting
 * words or bytes of a valid catalogue at offsets worked out from the MO layout.
 */
#include "i18n/MoFileReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "Classes/i18n/MoBytes.h"
#include "engine/testing/Loop.h"

using moFileLib::moFileReader;

namespace {

// One message covers all the structural refusals below; only a bad magic word has messages of its
// own.
const char* const kStreamBad =
    "Stream bad during reading. The .mo-file seems to be invalid or has bad descriptions!";

TEST(MoFileReader, ReadsPairsAndAnswersUnknownTextsWithThemselves) {
    moFileReader reader;
    ASSERT_EQ(
        moFileReader::EC_SUCCESS,
        reader.ReadBytes(moBytes({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                  {"Cargando", "Carregando"},
                                  {"Sí", "Sim"},
                                  {std::string("manzana\0manzanas", 16), std::string("maçã\0maçãs", 12)}})));
    // The entry with the empty key, which carries the catalogue's header, counts like the others.
    EXPECT_EQ(4, reader.GetNumStrings());
    EXPECT_EQ("Carregando", reader.Lookup("Cargando"));
    EXPECT_EQ("Sim", reader.Lookup("Sí"));
    // Plural entries count with their singular source and first translated form.
    EXPECT_EQ("maçã", reader.Lookup("manzana"));
    EXPECT_EQ("Content-Type: text/plain; charset=UTF-8\n", reader.Lookup(""));
    EXPECT_EQ("Volver", reader.Lookup("Volver"));
    EXPECT_EQ("", reader.GetErrorDescription());
}

TEST(MoFileReader, LaterCataloguesOverwriteKeysWithoutClearing) {
    moFileReader reader;
    ASSERT_EQ(0, reader.ReadBytes(moBytes({{"a", "1"}, {"b", "2"}})));
    // The second load brings only "b", so "a" can still answer "1" only if loading merges into the
    // table instead of replacing it.
    ASSERT_EQ(0, reader.ReadBytes(moBytes({{"b", "3"}})));
    EXPECT_EQ("1", reader.Lookup("a"));
    EXPECT_EQ("3", reader.Lookup("b"));
    reader.ClearTable();
    EXPECT_EQ(0, reader.GetNumStrings());
    EXPECT_EQ("a", reader.Lookup("a"));
}

TEST(MoFileReader, EmptyCatalogueLoadsAndTranslatesNothing) {
    moFileReader reader;
    // With no pairs the catalogue is just its 28-byte header, and both table offsets equal the
    // file size. That must be accepted, as there are no entries to read there.
    EXPECT_EQ(moFileReader::EC_SUCCESS, reader.ReadBytes(moBytes({})));
    EXPECT_EQ(0, reader.GetNumStrings());
    EXPECT_EQ("Salir", reader.Lookup("Salir"));
}

struct Hostile {
    const char* name;
    // Edits a copy of the good catalogue in place and may also change its length.
    std::function<void(std::vector<unsigned char>&)> spoil;
    int code;
    const char* error;
};

// Each spoils a good two-pair catalogue; the reader must refuse it and keep the table it had.
TEST(MoFileReader, RefusesHostileCataloguesAndKeepsItsTable) {
    // The layout is a 28-byte header, two 16-byte tables and the strings from 60 on: "Cargando" at
    // 60, "Salir" at 69, "Carregando" at 75 and "Sair" at 86. With the last NUL the whole is 91
    // bytes.
    const std::vector<unsigned char> good = moBytes({{"Cargando", "Carregando"}, {"Salir", "Sair"}});
    // Offsets of the first source entry's length/offset and of the first string's NUL.
    const size_t firstLength = 28, firstOffset = 32, firstNul = 28 + 32 + 8;
    // Offset 8 holds the number of pairs, N. With N = 5 the translation table would end at 44 + 40
    // = 84, still inside the 91 bytes, but its third entry then takes the letters "Carg" as a
    // length. A length of 0xffffffff added to offset 60 wraps to 59 in 32 bits, so such sums need
    // care in the reader.
    const Hostile cases[] = {
        {"reversed magic (other byte order)", [](auto& b) { putWord(b, 0, 0xde120495); }, 6,
         "Magic Number is reversed. We do not support this yet!"},
        {"wrong magic", [](auto& b) { putWord(b, 0, 0x12345678); }, 5,
         "The Magic Number does not match in all cases!"},
        {"shorter than the header", [](auto& b) { b.resize(27); }, 3, kStreamBad},
        {"empty", [](auto& b) { b.clear(); }, 3, kStreamBad},
        {"N = 0xFFFFFFFF", [](auto& b) { putWord(b, 8, 0xffffffffu); }, 3, kStreamBad},
        {"N larger than the tables", [](auto& b) { putWord(b, 8, 5); }, 3, kStreamBad},
        {"offset past the end", [&](auto& b) { putWord(b, firstOffset, 0xfffffff0u); }, 3, kStreamBad},
        {"offset at the very end", [&](auto& b) { putWord(b, firstOffset, static_cast<uint32_t>(b.size())); },
         3, kStreamBad},
        {"length past the end", [&](auto& b) { putWord(b, firstLength, 0xffffffffu); }, 3, kStreamBad},
        {"missing NUL", [&](auto& b) { b[firstNul] = 'x'; }, 3, kStreamBad},
        {"last NUL cut off", [](auto& b) { b.pop_back(); }, 3, kStreamBad},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        moFileReader reader;
        // Each case gets a fresh reader already holding one pair, so a count of 1 afterwards shows
        // that nothing was added or lost.
        ASSERT_EQ(0, reader.ReadBytes(moBytes({{"Volver", "Voltar"}})));
        std::vector<unsigned char> bytes = good;
        c.spoil(bytes);
        EXPECT_EQ(c.code, reader.ReadBytes(bytes));
        EXPECT_EQ(c.error, reader.GetErrorDescription());
        EXPECT_EQ(1, reader.GetNumStrings());
        EXPECT_EQ("Voltar", reader.Lookup("Volver"));
        // Where only the last NUL is missing, the "Cargando" pair itself is intact, yet it must
        // not be taken over from a refused file.
        EXPECT_EQ("Cargando", reader.Lookup("Cargando"));
    }
}

TEST(MoFileReader, ReadsCataloguesMadeByMsgfmt) {
    eng::test::TempDir dir;
    {
        // The inner block closes the stream, so the text is flushed to disk before msgfmt reads
        // it.
        std::ofstream po(dir.file("pt.po"));
        po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
              "msgid \"Cargando\"\nmsgstr \"Carregando\"\n\n"
              "msgid \"Debes estar conectado para realizar esta acción.\"\n"
              "msgstr \"Você precisa estar conectado para fazer isso.\"\n";
    }
    const std::string cmd = "msgfmt -o '" + dir.file("pt.mo") + "' '" + dir.file("pt.po") + "'";
    if (std::system(cmd.c_str()) != 0) {
        GTEST_SKIP() << "msgfmt is not installed";
    }
    moFileReader reader;
    ASSERT_EQ(moFileReader::EC_SUCCESS, reader.ReadFile(dir.file("pt.mo")));
    // Checks the reader against the real tool's output, independent of the layout that moBytes
    // writes.
    EXPECT_EQ("Carregando", reader.Lookup("Cargando"));
    EXPECT_EQ("Você precisa estar conectado para fazer isso.",
              reader.Lookup("Debes estar conectado para realizar esta acción."));
}

TEST(MoFileReader, MissingFileAnswersTwoWithItsPath) {
    moFileReader reader;
    EXPECT_EQ(moFileReader::EC_FILENOTFOUND, reader.ReadFile("/nonexistent/dir/pt.mo"));
    EXPECT_EQ("Cannot open File /nonexistent/dir/pt.mo", reader.GetErrorDescription());
}

}  // namespace
