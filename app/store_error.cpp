#include "app/store_error.h"
