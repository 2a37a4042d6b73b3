#include "app/ui/run.h"
