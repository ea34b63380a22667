# Prints a transcript (transcript.jsonl of tarvel-host) with every window handle and address replaced by
# a symbol, h1, h2, ..., numbered in the order of first appearance; null stays null. Two hosts whose
# records are equal in names, fields and order, with the same handles in the same places, print the same.
# The fields are those the host writes with TranscriptLine::AddWindow (host/HostBus.cpp).
BEGIN {
  fields = "parent|panel|connectWindow|entryButton|hidden|shown|deviceKey|window|pointer|data"
  pattern = "\"(" fields ")\":[0-9]+"
}
{
  line = $0
  out = ""
  while (match(line, pattern)) {
    token = substr(line, RSTART, RLENGTH)
    colon = index(token, ":")
    value = substr(token, colon + 1)
    if (!(value in symbol)) symbol[value] = "\"h" (++count) "\""
    out = out substr(line, 1, RSTART - 1) substr(token, 1, colon) symbol[value]
    line = substr(line, RSTART + RLENGTH)
  }
  print out line
}
