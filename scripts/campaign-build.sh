# Sourced by campaign.sh and fair.sh: the Release build of the campaign test
# with the generated data folder beside it, in $build
# (QOR_CAMPAIGN_BUILD, or build/campaign).
build=${QOR_CAMPAIGN_BUILD:-build/campaign}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQOR_SANITIZE=OFF -DQOR_BUILD_TESTS=ON -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target test_frontend_campaign game_data >/dev/null
# A fresh report folder in the build folder: out_folder NAME sets $out.
out_folder() {
  out="$build/$1"
  rm -rf "$out"
  mkdir -p "$out"
}
