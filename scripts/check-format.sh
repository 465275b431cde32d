#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from .clang-format. Formatters of other major
# versions lay code out differently, so the check runs with the one Debian 12 ships (14) and
# says in one line that it skipped elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
wanted=14
version=$(clang-format --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [ "$version" != "$wanted" ]; then
  echo "check-format: skipped: clang-format ${version:-is missing}, the layout is that of clang-format $wanted"
  exit 0
fi
differ=()
while IFS= read -r -d '' file; do
  clang-format --style=file "$file" | cmp -s - "$file" || differ+=("$file")
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.cpp' '*.h'
else
  find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
fi)
if [ ${#differ[@]} -gt 0 ]; then
  echo "check-format: ${#differ[@]} file(s) differ from .clang-format (clang-format -i FILE mends them):"
  printf '  %s\n' "${differ[@]}"
  exit 1
fi
echo "check-format: every C++ file is formatted"
