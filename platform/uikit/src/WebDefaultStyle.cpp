#include "WebDefaultStyle.h"

namespace kg::ui {

// The renderings that pages expect of an unstyled document.
const char* const kWebDefaultStyle = R"CSS(
html { display: block; }
head, style, script, title, meta, link, base, template, noscript, param, datalist { display: none; }
[hidden], area, map { display: none; }
body { display: block; margin: 8px; }
address, blockquote, center, div, figure, figcaption, footer, form, header, hr, legend,
listing, main, nav, p, plaintext, pre, xmp, section, article, aside, hgroup, details,
summary, dialog, fieldset, dl, dt, dd, ol, ul, menu, dir, frameset, frame { display: block; }
p, blockquote, figure, listing, plaintext, pre, xmp, dl, ol, ul, menu, dir, fieldset {
  margin-top: 1em; margin-bottom: 1em;
}
blockquote, figure { margin-left: 40px; margin-right: 40px; }
address { font-style: italic; }
center { text-align: center; }
dd { margin-left: 40px; }
h1 { display: block; font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { display: block; font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { display: block; font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { display: block; font-size: 1em; margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { display: block; font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { display: block; font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
ul, menu, dir { list-style-type: disc; padding-left: 40px; }
ol { list-style-type: decimal; padding-left: 40px; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square; }
ol ol, ul ol { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; text-indent: 0; }
caption { display: table-caption; text-align: center; }
colgroup { display: table-column-group; }
col { display: table-column; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
table[border] td, table[border] th { border: 1px inset gray; }
table[border] { border: 1px outset gray; }
pre, xmp, plaintext, listing { white-space: pre; font-family: monospace; }
code, kbd, samp, tt, var { font-family: monospace; }
b, strong { font-weight: bold; }
i, cite, em, var, dfn { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
big { font-size: larger; }
small { font-size: smaller; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
nobr { white-space: nowrap; }
a:link, a:visited, a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; }
hr { margin-top: 0.5em; margin-bottom: 0.5em; border: 1px inset #aaa; height: 0; }
img { display: inline-block; }
br { display: block; }
input, button, select, textarea {
  display: inline-block; font-family: sans-serif; font-size: 13px;
  border: 1px solid #a0a0a0; background-color: #ffffff; padding: 1px 2px;
}
input { width: 150px; height: 16px; }
button, input[type=submit], input[type=button], input[type=reset] {
  background-color: #e8e8e8; border-radius: 4px; padding: 2px 6px;
}
input[type=checkbox], input[type=radio] { width: 11px; height: 11px; }
textarea { width: 200px; height: 40px; white-space: pre; }
select { height: 18px; }
option, optgroup { display: none; }
)CSS";

}  // namespace kg::ui
