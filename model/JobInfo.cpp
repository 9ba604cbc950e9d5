#include "model/JobInfo.h"

// The particulars are plain accessors so far; their record and numbering
// operations come with the rest of the job particulars.
