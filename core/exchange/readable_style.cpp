// The dossier's style sheet.
#include "core/exchange/readable_style.h"

namespace lk::exchange {

// Returns a pointer to a raw string literal, so it is valid for the program's whole run and the
// caller owns nothing. The classes match the markup the sections write: .empty for empty-world
// texts, .card for entry and map cards, .summary and dl.fields for their body. The `break-inside`
// rules keep a card on one printed page. `pre-wrap` keeps the line breaks stored in summaries and
// field values. The print rule drops the grey page background and the column padding.
const char* readableDocumentStyle() {
  return R"css(
:root { color-scheme: light; }
body { margin: 0; background: #f6f7f9; color: #1f2933;
  font-family: "Noto Sans CJK SC", "Noto Serif CJK SC", "Source Han Sans SC", "PingFang SC", "Microsoft YaHei", sans-serif;
  line-height: 1.65; }
main { max-width: 960px; margin: 0 auto; padding: 32px 24px 48px; background: #ffffff; }
h1 { font-size: 28px; margin: 0 0 8px; }
h2 { font-size: 21px; margin: 32px 0 12px; padding-bottom: 6px; border-bottom: 1px solid #d9dee5; }
h3 { font-size: 18px; margin: 24px 0 8px; }
h4 { font-size: 16px; margin: 16px 0 8px; }
h5 { font-size: 15px; margin: 0 0 6px; }
.meta, .category-count { color: #6b7785; font-size: 13px; font-weight: normal; margin-left: 6px; }
p.meta { margin: 4px 0; margin-left: 0; }
.desc { color: #3e4c59; }
.empty { color: #8a94a3; }
.tags, .role-badges { display: flex; flex-wrap: wrap; gap: 6px; margin: 6px 0; }
.tag { padding: 1px 8px; border-radius: 999px; background: #eef2f7; color: #364152; font-size: 12px; }
.role-badge { padding: 1px 8px; border-radius: 999px; background: #fff4e5; color: #8a4b00; font-size: 12px; }
.category-section { margin: 12px 0 20px; }
.card { border: 1px solid #d9dee5; border-radius: 10px; padding: 12px 16px; margin: 10px 0; background: #ffffff;
  break-inside: avoid; page-break-inside: avoid; }
.summary { margin: 6px 0; white-space: pre-wrap; }
dl.fields { display: grid; grid-template-columns: 140px 1fr; gap: 4px 12px; margin: 8px 0; }
dl.fields dt { color: #6b7785; }
dl.fields dd { margin: 0; white-space: pre-wrap; }
table { width: 100%; border-collapse: collapse; margin: 8px 0 16px; font-size: 14px; }
th, td { border: 1px solid #d9dee5; padding: 6px 8px; text-align: left; vertical-align: top; }
th { background: #f1f4f8; }
@media print { body { background: #ffffff; } main { padding: 0; max-width: none; } }
)css";
}

}  // namespace lk::exchange
