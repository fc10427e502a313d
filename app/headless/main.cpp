#include "platform/runtime/Log.h"
int main() { engine::Log::Info("gorvenna-headless"); return 0; }
