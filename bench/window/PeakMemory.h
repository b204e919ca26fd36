#pragma once
// The process's own memory as the kernel counts it (/proc/self/status), in KiB: VmHWM is the peak
// resident set since the process began, VmRSS the resident set now. -1 when it cannot be read.
namespace bench {

long peakResidentKib();
long residentKib();
// The resident part of the mappings of the graphics driver's files (Mesa's drivers, LLVM, the GL
// and X client libraries), KiB: code and data the driver brings, not what it allocates.
long driverMappedKib();

}  // namespace bench
