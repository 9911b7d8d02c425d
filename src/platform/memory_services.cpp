#include "platform/memory.h"

constinit MemoryServices ModuleMemory{&MakeCodeWritable, &QuerySystemPageSize, &AllocateExecutablePages, &ReadMemory};
