// Leak checking is off for the tests on a real X display, under the sanitizers. SDL's X11 driver
// loads the X and D-Bus libraries at run time and unloads them again when it ends; what those
// libraries keep for the whole life of a process is then reported as leaked from modules that are
// no longer there, which no suppression can name. Every other test program keeps the check.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}
