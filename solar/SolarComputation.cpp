/*
 * Supplies the runtime class data that SolarComputation declares with DECLARE_SERIAL, schema 1.
 */
#include "solar/SolarComputation.h"

IMPLEMENT_SERIAL(SolarComputation, CObject, 1)
