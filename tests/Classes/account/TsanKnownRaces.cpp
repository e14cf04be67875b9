// Thread-sanitizer builds only: races outside this program's code that the tests cannot avoid.
//
// httphelper::Request passes curl_version() as the user agent of every transfer it configures, and
// libcurl rebuilds that text in one static buffer at each call. The synchroniser's file worker
// configures its transfers while the drawing thread (or the test) configures others.
extern "C" const char* __tsan_default_suppressions() {
    return "race:curl_version\n";
}
