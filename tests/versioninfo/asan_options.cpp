// The sanitizer build of the tests: leak checking off (it cannot run where
// the process is traced, as under some test runners); the tests are about
// reads outside the data.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }
