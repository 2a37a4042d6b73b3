#include "app/db.h"
