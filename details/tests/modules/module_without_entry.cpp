// A shared object that loads but offers no entry point of the details module, as a module
// of the interface before the stamp (or any other library put in its place) would.

extern "C" __attribute__((visibility("default"))) int tallimer_details_unrelated()
{
    return 0;
}
