#pragma once
// The process's own memory as the kernel counts it (/proc/self/status), in KiB: VmHWM is the peak
// resident set since the process began, VmRSS the resident set now. -1 when it cannot be read.
namespace bench {

long peakResidentKib();
long residentKib();

}  // namespace bench
