// The one style sheet the world dossier carries, so that the file reads the same wherever it is
// opened, printed or imported into a word processor.
#pragma once

namespace lk::exchange {

// Light colours, a content column of at most 960 px, rounded cards, field lists as a two-column grid
// with a 140 px label column, full-width tables. The font list names the CJK faces the setup installs
// (Noto Sans / Serif CJK SC) before the systems' own, so Chinese prints as text rather than boxes.
const char* readableDocumentStyle();

}  // namespace lk::exchange
