/*
 * Drives CloudFolder against the fixture's server: storing, listing, fetching and deleting files,
 * and failing on bad answers, lost connections and cancellation. The folder key comes from a login
 * and forms part of the request path. signFor prepares the folder for one HTTP method, and the
 * call chained to it makes the transfer. Faults set on the server shape its answers, and its
 * recorded requests show what was sent. One test needs no server and feeds a body straight to the
 * listing parser.
 */
#include <gtest/gtest.h>

#include "Classes/account/AccountTestSupport.h"
#include "net/Request.h"
#include "sync/CloudFolder.h"

namespace {

using accounttest::AccountFixture;
using httphelper::Request;

class CloudFolderTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        key = cloudKey(login().accessToken);
        ASSERT_FALSE(key.empty());
    }
    std::string key;
};

std::vector<char> bytes(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

TEST_F(CloudFolderTest, FilesAreWrittenListedReadAndDeletedByEncodedName) {
    CloudFolder folder = otherDevice(key);
    const std::string name = "usercomic_12 a/b";
    const std::vector<char> data = bytes("{\"v\":2,\"text\":\"hola & chau\"}");
    CloudFolder::FileInfo stored;
    ASSERT_TRUE(signFor(folder, Request::kMethodPut).addFile(name, data, true, stored));
    EXPECT_EQ(name, stored.name);
    EXPECT_GT(stored.lastUpdate, 0);

    Json::Value put = server.lastRequest("/es/api/appsettings/");
    // The name travels as a single path segment: the space becomes %20 and the slash %2F, since a
    // bare slash would split the name in two. The listing below gives the plain name back.
    EXPECT_EQ("/es/api/appsettings/" + key + "/usercomic_12%20a%2Fb", put["path"].asString());
    // The content type line goes out exactly as the folder's service expects it.
    EXPECT_NE(std::string::npos,
              ServiceStandIn::header(put, "Content-Type").find("application/octet-stream"));

    std::vector<CloudFolder::FileInfo> files;
    ASSERT_TRUE(signFor(folder, Request::kMethodGet).getFolderContents(files));
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ(name, files[0].name);
    EXPECT_EQ(stored.lastUpdate, files[0].lastUpdate);

    EXPECT_EQ(data, signFor(folder, Request::kMethodGet).getFile(name, true));
    EXPECT_TRUE(signFor(folder, Request::kMethodDelete).deleteFile(name));
    EXPECT_FALSE(signFor(folder, Request::kMethodDelete).deleteFile(name));
    ASSERT_TRUE(signFor(folder, Request::kMethodGet).getFolderContents(files));
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(folder.getFile(name, true).empty());
}

TEST_F(CloudFolderTest, ListingFailsOnErrorsAndUnreadableBodiesAndSkipsBadEntries) {
    CloudFolder folder = otherDevice(key);
    const std::string path = "/es/api/appsettings/" + key;
    struct Case {
        int status;
        std::string body;
        bool ok;
        size_t files;
    };
    // In the mixed listing usernote_1 with 5 and usernote_3 with the text "7" count, which makes
    // 2; a missing date, a number as name, a negative date and a bare 9 are skipped. In the next
    // case 9223372036854775807 is the largest signed 64-bit value and still reads, so 1 file
    // remains.
    const Case cases[] = {
        {500, "[]", false, 0},
        {200, "{\"files\":[]}", false, 0},
        {200, "not json", false, 0},
        {200, "", false, 0},
        {200, "[]", true, 0},
        {200, "[[\"usernote_1\", 5], [\"x\"], [3, 4], [\"usernote_2\", -1], [\"usernote_3\", \"7\"], 9]",
         true, 2},
        // Nineteen digits past what a date holds fail that item only.
        {200, "[[\"usernote_1\", \"9999999999999999999\"], [\"usernote_2\", \"9223372036854775807\"]]", true,
         1},
        // Nesting deeper than any reader allows is an unreadable body, not the end of the process.
        {200, std::string(100000, '[') + std::string(100000, ']'), false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(server.fault(fault("GET", path, c.status, c.body)));
        // The stale entry shows that the caller's list is replaced even on failure: a failed case
        // expects 0 files, not the 1 put in here.
        std::vector<CloudFolder::FileInfo> files{{"stale", 1}};
        EXPECT_EQ(c.ok, signFor(folder, Request::kMethodGet).getFolderContents(files)) << c.body;
        EXPECT_EQ(c.files, files.size()) << c.body;
    }
}

// An element with a name but no readable date goes to the second list: here the date is text,
// absent, followed by an extra value, or too large. Elements that name no file, such as [3, 4] or
// a bare string, appear in neither list.
TEST(CloudFolderListingTest, ElementsThatNameAFileWithoutAReadableDateAreReportedByName) {
    const std::string body =
        "[[\"usernote_1\", 5], [\"usernote_2\", \"x\"], [\"usernote_3\"], [\"usernote_4\", 1, 2], "
        "[\"usernote_5\", \"9999999999999999999\"], [3, 4], [\"\", 1], [], \"usernote_6\", 9]";
    std::vector<CloudFolder::FileInfo> files;
    std::vector<std::string> unreadable{"stale"};
    ASSERT_TRUE(CloudFolder::parseListing(bytes(body), files, &unreadable));
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ("usernote_1", files[0].name);
    EXPECT_EQ((std::vector<std::string>{"usernote_2", "usernote_3", "usernote_4", "usernote_5"}), unreadable);
    // An object in place of the array fails the whole parse, yet the names left by the previous
    // call are still cleared.
    EXPECT_FALSE(CloudFolder::parseListing(bytes("{}"), files, &unreadable));
    EXPECT_TRUE(unreadable.empty());
}

TEST_F(CloudFolderTest, UnsignedCallsAndDroppedOrStalledConnectionsFail) {
    CloudFolder folder = otherDevice(key);
    std::vector<CloudFolder::FileInfo> files;
    EXPECT_FALSE(folder.getFolderContents(files));  // no signature lines

    Json::Value drop;
    drop["path"] = "/es/api/appsettings/*";
    drop["drop"] = true;
    ASSERT_TRUE(server.fault(drop));
    CloudFolder::FileInfo info;
    EXPECT_FALSE(signFor(folder, Request::kMethodPut).addFile("usernote_1", bytes("n"), true, info));

    Json::Value stall;
    stall["path"] = "/es/api/appsettings/*";
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    folder.setRequestTimeout(1);
    EXPECT_FALSE(signFor(folder, Request::kMethodGet).getFolderContents(files));
}

TEST_F(CloudFolderTest, CancelStopsTheTransferInFlightAndEveryLaterOne) {
    CloudFolder folder = otherDevice(key);
    Json::Value stall;
    stall["path"] = "/es/api/appsettings/*";
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    std::atomic<bool> done{false};
    // Starts as true, so the false expected below has to come from the worker's call.
    bool listed = true;
    std::thread worker([&] {
        std::vector<CloudFolder::FileInfo> files;
        listed = signFor(folder, Request::kMethodGet).getFolderContents(files);
        done = true;
    });
    // Waits until the server has recorded the request; cancelling earlier could stop the call
    // before it was in flight.
    ASSERT_TRUE(testframes::waitFor([&] { return !sent("GET", "/appsettings/").empty(); }));
    folder.cancel();
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(listed);
    EXPECT_TRUE(folder.isCancelled());
    // Lifts the stall, so the next failure comes from the cancelled state the folder keeps and not
    // from the server.
    server.reset();
    std::vector<CloudFolder::FileInfo> files;
    EXPECT_FALSE(signFor(folder, Request::kMethodGet).getFolderContents(files));
    // A copy is a folder of its own.
    CloudFolder copy(folder);
    EXPECT_TRUE(signFor(copy, Request::kMethodGet).getFolderContents(files));
}

}  // namespace
