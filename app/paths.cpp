#include "app/paths.h"
