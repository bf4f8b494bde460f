#pragma once
// Under the sanitized build the screens' test programs read the suppressions
// of what Qt itself keeps at exit. Qt is built without frame pointers, so
// only the slow unwinder gives the whole stack each line is matched against.
// LSAN_OPTIONS in the environment still overrides these.

#ifdef XIANLU_LSAN_SUPPRESSIONS
extern "C" const char* __lsan_default_options() {
  return "suppressions=" XIANLU_LSAN_SUPPRESSIONS ":fast_unwind_on_malloc=0:print_suppressions=0";
}
#endif
