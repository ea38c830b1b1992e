#pragma once
#include <string>

#include "sim/meter/simulated_meter.h"

// Trace lines of what the bus sees, one per operation:
//   open | close | ctrl <bmRequestType hex2> <bRequest dec> <wValue hex4>
//   <wIndex hex4> <wLength dec> <timeout dec> -> <result dec>
std::string TraceControl(const ControlSetup& setup, int result);
