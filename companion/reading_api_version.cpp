// The C API's version.

#include "vivezeru5/vivezeru5_reading.h"

extern "C" {

const char* vivezeru5_version_string(void) { return VIVEZERU5_VERSION_STRING; }

int vivezeru5_version_major(void) { return VIVEZERU5_VERSION_MAJOR; }

int vivezeru5_version_minor(void) { return VIVEZERU5_VERSION_MINOR; }

int vivezeru5_version_patch(void) { return VIVEZERU5_VERSION_PATCH; }

}  // extern "C"
