// The program's entry: the platform hands over to WinMain.
#include "frontend/Program.h"

int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL); }
