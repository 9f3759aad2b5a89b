// The control for the DLL planting test: a program that loads uxtheme.dll,
// version.dll and dnsapi.dll by name without restricting the DLL search, as an
// unprotected program would. Started beside the planted DLLs, it must load
// them; otherwise the test could not see planting at all.
#include <windows.h>

int main() {
  const char* const names[] = {"uxtheme.dll", "version.dll", "dnsapi.dll"};
  for (const char* name : names) {
    if (HMODULE module = LoadLibraryA(name)) FreeLibrary(module);
  }
  return 0;
}
