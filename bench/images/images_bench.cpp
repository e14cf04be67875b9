// The picture cache against reading the pictures straight from files, and the catalogue's first frame.
//
// BM_CachedPictures: 200 catalogue pictures (160 x 160, PNG and JPEG alternating) served from the disk cache
// (select, expiry check, header check, decode), against reading and decoding the same files directly in the
// same run (cache_over_direct).
// BM_CatalogueFirstFrame: from the catalogue screen's creation to the end of its first frame with every
// item's picture in the cache (the pictures are decoded on the drawing thread on a hit).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "account/SessionManager.h"
#include "economy/catalog/CatalogScene.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "images/ExternalImageCacheDAO.h"
#include "images/RemoteImageDecoder.h"
#include "scenekit/SpriteDocumentCache.h"
#include "storage/CatalogItemsDAO.h"
#include "storage/SQLDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;
// Pictures in one pass; with the formats alternating, that is 100 PNG and 100 JPEG.
constexpr int kPictures = 200;

// One sized read, as a fast direct reader would do it.
std::vector<char> readFile(const std::string& path) {
    // Opening at the end makes tellg return the size, so the buffer is allocated once; seekg then
    // goes back to the start for the read. A file that cannot be opened gives size 0 and an empty
    // result, and a failed read is emptied too, so a caller never gets part of a file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamsize size = in ? static_cast<std::streamsize>(in.tellg()) : 0;
    std::vector<char> bytes(static_cast<size_t>(size > 0 ? size : 0));
    in.seekg(0);
    if (size > 0 && !in.read(bytes.data(), size)) {
        bytes.clear();
    }
    return bytes;
}

const std::vector<char>& picture(int i) {
    // Both files are read on the first call and kept until the program ends, so the returned
    // reference stays valid and later calls cost no disk access.
    static const std::vector<char> png = readFile(std::string(IMAGES_CORPUS) + "/item.png");
    static const std::vector<char> jpeg = readFile(std::string(IMAGES_CORPUS) + "/item.jpg");
    return i % 2 == 0 ? png : jpeg;
}

// The ending follows the same even and odd rule as picture(), so name and bytes agree: url(7) ends
// in "7.jpg" and picture(7) is the JPEG. The address serves as the key under which the cache
// stores the picture.
std::string url(int i) {
    return "http://127.0.0.1:9/img/catalog/" + std::to_string(i) + (i % 2 == 0 ? ".png" : ".jpg");
}

struct Folder {
    std::string dir;
    Folder() {
        dir =
            (std::filesystem::temp_directory_path() / ("tarvelo-images-bench-" + std::to_string(::getpid())))
                .string();
        std::filesystem::create_directories(dir);
    }
    ~Folder() {
        std::error_code ignored;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir, ignored);
    }
};

void BM_CachedPictures(benchmark::State& state) {
    // Declared before the database so that it is destroyed after it: the folder is removed only
    // once the cache and the database inside it are gone.
    Folder folder;
    SQLDatabase database(folder.dir + "/images_cache");
    ExternalImageCacheDAO cache(&database);
    std::vector<std::string> files;
    for (int i = 0; i < kPictures; ++i) {
        const std::vector<char>& bytes = picture(i);
        // Each picture goes into the cache and into a file of its own with the same bytes, so both
        // halves of the loop handle the same data. Empty bytes mean that the source picture could
        // not be read.
        if (bytes.empty() || !cache.storeInCache(url(i), bytes.data(), bytes.size())) {
            state.SkipWithError("the pictures could not be prepared");
            return;
        }
        files.push_back(folder.dir + "/" + std::to_string(i) + (i % 2 == 0 ? ".png" : ".jpg"));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loop reads it.
        std::ofstream(files.back(), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    double cacheSeconds = 0.0;
    double directSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kPictures; ++i) {
            // The cache hands back a decoded bitmap, so the direct half below has to decode as
            // well for the two times to compare.
            eng::Ptr<eng::Bitmap> image = cache.getFromCache(url(i));
            benchmark::DoNotOptimize(image.get());
        }
        const auto middle = Clock::now();
        for (int i = 0; i < kPictures; ++i) {
            const std::vector<char> bytes = readFile(files[static_cast<size_t>(i)]);
            eng::Ptr<eng::Bitmap> image =
                RemoteImageDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            benchmark::DoNotOptimize(image.get());
        }
        const auto end = Clock::now();
        cacheSeconds += std::chrono::duration<double>(middle - start).count();
        directSeconds += std::chrono::duration<double>(end - middle).count();
    }
    // The averages are for a whole pass, not for one picture: 1 s over 10 iterations gives 100 ms,
    // which is 0.5 ms for each of the 200 pictures.
    const double n = static_cast<double>(state.iterations());
    state.counters["cache_ms"] = benchmark::Counter(cacheSeconds * 1e3 / n);
    state.counters["direct_ms"] = benchmark::Counter(directSeconds * 1e3 / n);
    state.counters["cache_over_direct"] =
        benchmark::Counter(directSeconds > 0.0 ? cacheSeconds / directSeconds : 0.0);
}
BENCHMARK(BM_CachedPictures)->Unit(benchmark::kMillisecond);

void BM_CatalogueFirstFrame(benchmark::State& state) {
    eng::test::Loop loop;
    eng::Files::instance()->setPackageRoot(std::string(TARVELO_PACK_DIR) + "/");
    eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
    loop.start();
    SessionManager::startAnonymousSession();
    std::vector<CatalogItemDTO> items;
    for (int i = 0; i < 3; ++i) {
        CatalogItemDTO item;
        item.itemId = 1234 + i;
        item.name = "item";
        item.price = 15;
        item.imageURL = url(i);
        items.push_back(item);
    }
    {
        // These objects are built without a database argument, unlike the cache in
        // BM_CachedPictures, which gets a file of its own. The block ends their life before the
        // first screen is created.
        CatalogItemsDAO catalog;
        ExternalImageCacheDAO cache;
        if (!catalog.insertItems(items)) {
            state.SkipWithError("the catalogue could not be stored");
            return;
        }
        for (int i = 0; i < 3; ++i) {
            // Stored under the same url(i) that the items carry, so the screen's lookups can find
            // the pictures.
            cache.storeInCache(url(i), picture(i).data(), picture(i).size());
        }
    }
    double seconds = 0.0;
    for (auto _ : state) {
        // The clock covers creating the screen, pushing it and one frame. The grid check, the pop
        // and the two frames after it come later and are not counted.
        const auto start = Clock::now();
        CatalogScene* scene = CatalogScene::create();
        eng::Stage::instance()->push(scene->baseScene());
        loop.frames(1);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        // One cell is expected for each of the three items stored above; a first frame with fewer
        // would have measured less work.
        if (scene->cells().size() != 3) {
            state.SkipWithError("the catalogue grid is not complete");
        }
        eng::Stage::instance()->pop();
        loop.frames(2);
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] =
        benchmark::Counter(seconds * 1e3 / static_cast<double>(state.iterations()));
    SessionManager::instance()->endSession();
    eng::SurfaceCache::instance()->clear();
    kit::SpriteDocumentCache::instance()->clear();
}
// The fixed count makes the average cover 20 openings instead of a number the library picks from
// the running time.
BENCHMARK(BM_CatalogueFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
