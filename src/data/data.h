// Label data: the data line reader, the sequencing of records into label placements, and the
// whole conversion.
#pragma once

#include "data/convert.h"
#include "data/reader.h"
#include "data/records.h"
