#!/usr/bin/env bash
# Fair players through the six level lists: a sweeper and a dodger that use
# no testing key, see the screen 200 ms late and move no faster than the
# ship, each on Easy and Normal, from level 1 until the game is over, over
# five start delays: 120 runs of the campaign test, in parallel. Prints the
# median of each list, difficulty and player, and checks that the
# difficulty climbs:
#   the first levels teach: the sweeper clears at least 2 levels on Normal
#     and 4 on Easy in every list;
#   the end challenges: on Normal the dodger falls short of the list's end
#     in at least three of the six lists;
#   Easy stays finishable: the dodger finishes every list on Easy.
# Each run's line lands in the build folder's fair/ folder.
#
#   scripts/fair.sh            (build folder build/campaign)
#   QOR_CAMPAIGN_BUILD=dir scripts/fair.sh
#   QOR_FAIR_JOBS=8 scripts/fair.sh     (runs at once; the default is one a core)
#   QOR_FAIR_RUNS='Easy_dodger' scripts/fair.sh   (only the runs whose names match; no checks)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/campaign-build.sh

out_folder fair
start=$(date +%s)
# One process a run, the longest (the dodger's, then Easy's) first.
runs=$(QOR_FAIR=1 "$build/test_frontend_campaign" --gtest_list_tests --gtest_filter='Runs/FairTest.*' |
  awk '/^  / { sub(/.*\//, "", $1); print $1 }' | grep -E "${QOR_FAIR_RUNS:-.}" | awk '{ k = /dodger/ * 2 + /Easy/; print k, $0 }' | sort -rn -s -k1,1 | cut -d' ' -f2)
jobs=${QOR_FAIR_JOBS:-$(nproc)}
failed=0
export build out
if ! printf '%s\n' $runs | xargs -P "$jobs" -I{} sh -c \
  'QOR_FAIR=1 QOR_FAIR_OUT="$out" SDL_AUDIODRIVER=dummy timeout 600 "$build/test_frontend_campaign" \
     --gtest_filter="Runs/FairTest.*/{}" --gtest_brief=1 >"$out/{}.log" 2>&1 || { echo "fair run {} failed:"; cat "$out/{}.log"; exit 1; }'; then
  failed=1
fi
seconds=$(( $(date +%s) - start ))

# The median of the five start delays of each list, difficulty and player.
awk '{ key = $1 " " $2 " " $3; v[key] = v[key] " " $6; n[key] = $8 }
  END { for (k in v) { c = split(substr(v[k], 2), a, " ");
          for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
          split(k, f, " "); print f[1], f[2], f[3], a[int((c + 1) / 2)], n[k], c } }' "$out"/*.txt | sort >"$out/medians"
while read -r list diff player k n runs; do
  echo "fair $list $diff $player: cleared $k of $n levels"
done <"$out/medians"
echo "$(ls "$out" | grep -c "\.txt$") fair runs in ${seconds} s"
[ "$failed" -eq 0 ] || exit 1
[ -z "${QOR_FAIR_RUNS:-}" ] || exit 0
[ "$(awk '$6 == 5' "$out/medians" | wc -l)" -eq 24 ] || { echo "fair runs missing"; exit 1; }

awk '
  $3 == "sweeper" && $2 == "Normal" && $4 < 2 { print "fair " $1 ": the sweeper clears " $4 " levels on Normal, fewer than 2"; bad = 1 }
  $3 == "sweeper" && $2 == "Easy" && $4 < 4 { print "fair " $1 ": the sweeper clears " $4 " levels on Easy, fewer than 4"; bad = 1 }
  $3 == "dodger" && $2 == "Easy" && $4 < $5 { print "fair " $1 ": the dodger does not finish Easy (" $4 " of " $5 ")"; bad = 1 }
  $3 == "dodger" && $2 == "Normal" && $4 < $5 { short++ }
  END { if (short < 3) { print "fair: the dodger falls short on Normal in " short + 0 " lists, fewer than 3"; bad = 1 }
        exit bad }' "$out/medians"
echo "fair runs passed: the first levels teach, the end challenges, Easy stays finishable"
