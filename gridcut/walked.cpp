/*
 * Counts each completed walk by adding one to the shared count.
 */
#include "search.h"

void walked() { ++count; }
