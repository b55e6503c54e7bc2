#!/usr/bin/env bash
# The bot through both campaigns: builds the campaign test in a Release build
# (with the generated data folder beside it), plays the six level lists
# (two scene sets x three ways) in parallel, one process each, and checks
# what they show together: every kind of bonus dropped and picked up over
# the six lists, and every boss type in its Boss state.
# Each list's own checks are the test's; their reports land in the build
# folder's campaign/ folder. Then the fair players (scripts/fair.sh) play
# the same lists without testing keys.
#
#   scripts/campaign.sh            (build folder build/campaign)
#   QOR_CAMPAIGN_BUILD=dir scripts/campaign.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/campaign-build.sh

out_folder campaign
lists=(scene1_eagle scene1_tiger scene1_dragon scene2_eagle scene2_tiger scene2_dragon)
start=$(date +%s)
pids=()
for l in "${lists[@]}"; do
  QOR_CAMPAIGN=1 QOR_CAMPAIGN_OUT="$out" SDL_AUDIODRIVER=dummy \
    timeout 600 "$build/test_frontend_campaign" --gtest_filter="Lists/CampaignTest.*/$l" --gtest_brief=1 \
    >"$out/$l.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!lists[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "campaign ${lists[$i]} failed:"
    cat "$out/${lists[$i]}.log"
    failed=1
  fi
done
seconds=$(( $(date +%s) - start ))
cat "$out"/*.txt 2>/dev/null | grep -v -E '^(bonus-picks|bonus-drops|boss-types|captures|dockings|eggs|peak-kb|heap-growth-kb) ' || true
echo "six lists in ${seconds} s"
[ "$failed" -eq 0 ] || exit 1

# Every kind of bonus (0..7) dropped and picked up somewhere in the six
# lists. Each list reports, per kind, how many dropped and how many the ship
# picked up; the sums show the margin (Max Power is one drop in fifty).
sum() { awk -v key="$1" '$1 == key { for (i = 2; i <= NF; i++) n[i - 2] += $i }
  END { for (k = 0; k < 8; k++) printf "%d ", n[k] }' "$out"/*.txt; }
drops=($(sum bonus-drops))
picks=($(sum bonus-picks))
echo "bonuses of each kind (0..7) over the six lists: dropped ${drops[*]}, picked up ${picks[*]}"
for k in 0 1 2 3 4 5 6 7; do
  if [ "${drops[$k]}" -eq 0 ]; then
    echo "bonus kind $k never dropped in the six lists"; exit 1
  fi
  if [ "${picks[$k]}" -eq 0 ]; then
    echo "bonus kind $k dropped ${drops[$k]} times but never picked up in the six lists"; exit 1
  fi
done
# Every boss type (8, 9, 16, 22, 25) seen in its Boss state somewhere.
bosses=$(cat "$out"/*.txt | awk '$1 == "boss-types" { for (i = 2; i <= NF; i++) print $i }' | sort -un | tr '\n' ' ')
for b in 8 9 16 22 25; do
  case " $bosses" in
    *" $b "*) ;;
    *) echo "boss $b never seen in its Boss state in the six lists (seen: $bosses)"; exit 1 ;;
  esac
done
echo "campaigns passed: every bonus kind picked up; bosses seen: $bosses"

# The fair players through the same build.
QOR_CAMPAIGN_BUILD="$build" scripts/fair.sh
