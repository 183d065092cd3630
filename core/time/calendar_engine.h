// The calendar engine: stateless arithmetic between a world's absolute day axis and its calendar
// dates, the checks of regimes, and the text forms of dates. Callers pass regimes in; nothing is stored.
#pragma once

#include "core/time/absolute_day.h"
#include "core/time/calendar_regime.h"
#include "core/time/date_conversion.h"
#include "core/time/date_format.h"
#include "core/time/date_vocabulary.h"
#include "core/time/month_name_resolver.h"
#include "core/time/regime_checks.h"
#include "core/time/year_arithmetic.h"
