#include "app/xlsx/reader.h"
