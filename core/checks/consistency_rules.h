// The consistency rules of each scope. Each appends its issues, in production order, to `out`.
#pragma once

#include <vector>

#include "core/checks/consistency_groups.h"
#include "core/checks/consistency_issue.h"
#include "core/checks/consistency_world.h"

namespace lk::checks {

void checkEntries(const CheckedWorld& w, std::vector<Issue>& out);
void checkFields(const CheckedWorld& w, std::vector<Issue>& out);
void checkRelations(const CheckedWorld& w, std::vector<Issue>& out);
void checkTimeline(const CheckedWorld& w, std::vector<Issue>& out);
void checkMaps(const CheckedWorld& w, std::vector<Issue>& out);
void checkWiki(const CheckedWorld& w, std::vector<Issue>& out);

}  // namespace lk::checks
