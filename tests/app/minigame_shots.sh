# Sourced by tests/app/screens.sh, which takes these pictures in the window, and by
# tests/app/runs/minigame_shots.sh, which plays the same scripts headless and checks that each quit
# picture is taken over the quit panel. Each mini-game's visit: its start panel, a run that wins
# something (the strokes of its headless run in tests/app/runs/), the end offer, then taps at the
# offer's no thanks and the start panel's quit, which open the quit panel with its payout needle.
# Pointer points are those of tests/app/screen-points.md.

# GAME SEED END LEAVE: the game (its --minigame name), the seed its strokes win with, when its end offer
# is shown (the "end" picture), and when the taps that leave begin (after the offer's no thanks shows).
minigame_shots_games() {
  cat <<'GAMES'
Moto 3 16 17
Hoop 3 43 44
Glide 3 16 17
Basketball 0 41 42
Skeeball 3 23 24
WhackAMole 3 13 14
AirHockey 5 70 71
GAMES
}

# press T X Y [HOLD]: a press at T released HOLD (0.1) s later.
minigame_press() {
  awk -v t="$1" -v x="$2" -v y="$3" -v h="${4:-0.1}" \
    'BEGIN { printf "%g pointer_down %d %d\n%g pointer_up %d %d\n", t, x, y, t + h, x, y }'
}
# swipe T X Y0 Y1 [STEP]: an upward swipe at T, moved halfway after STEP (0.1) s, released after 2 x STEP.
minigame_swipe() {
  awk -v t="$1" -v x="$2" -v a="$3" -v b="$4" -v s="${5:-0.1}" 'BEGIN {
    printf "%g pointer_down %d %d\n%g pointer_move %d %d\n%g pointer_up %d %d\n", t, x, a, t + s, x, (a + b) / 2, t + 2 * s, x, b }'
}

# minigame_play GAME: the strokes of a run that wins something, after the start button at 8 s.
minigame_play() {
  local t
  case "$1" in
    Moto)  # ride straight into the traffic: with seed 3 one car is overtaken before the crash (2 coins)
      minigame_press 9 540 1300 ;;
    Hoop)  # the throw that drops clean into the hoop's first place (3 points), then the clock runs out
      minigame_press 10 314 600 ;;
    Glide)  # wake the bird, a second flap up to the first pipe's gap, two flaps that hold it there
      # until it has passed (1 point); then it falls to the ground
      for t in 10 10.6 11.82 13.04; do minigame_press "$t" 540 1300; done ;;
    Basketball)  # the throw that scores from the still hoop; it starts the clock, which runs out
      minigame_swipe 9 540 300 1175 ;;
    Skeeball)  # a roll every second until the balls are gone
      for t in $(seq 10 22); do minigame_swipe "$t" 540 300 1200 0.05; done ;;
    WhackAMole)  # the three holes while the first mole is up (one whack, two lids), again later (a third lid)
      for t in 8.6:250 8.75:540 8.9:830 11:830 11.15:540 11.3:250; do minigame_press "${t%%:*}" "${t##*:}" 1100 0.05; done ;;
    AirHockey)  # forward strokes at the puck and pull-backs from the side, for the whole 60 s run
      awk 'BEGIN { for (k = 0; k < 28; k++) { t = 9 + k * 2; dx = (k % 3 - 1) * 30;
        printf "%.2f pointer_down 540 450\n", t;
        for (j = 1; j <= 6; j++) printf "%.2f pointer_move %d %d\n", t + j * 0.05, 540 + j * dx, 450 + j * 100;
        printf "%.2f pointer_up %d 1050\n", t + 0.4, 540 + 6 * dx;
        printf "%.2f pointer_down 100 1000\n", t + 1.0;
        for (j = 1; j <= 5; j++) printf "%.2f pointer_move %d %d\n", t + 1.0 + j * 0.05, 100 + j * 40, 1000 - j * 110;
        printf "%.2f pointer_up 300 450\n", t + 1.35; } }' ;;
    *) echo "minigame_play: no strokes for $1" >&2; return 1 ;;
  esac
}

# The quit picture's time for a visit that starts leaving at LEAVE.
minigame_quit_time() { awk -v l="$1" 'BEGIN { print l + 5 }'; }

# minigame_script GAME END LEAVE: the whole window script; "@" stands for the pictures' folder. The
# leaving taps at 540 610 meet the offer's no thanks, then the start panel's quit (skee-ball's after its
# 2 s end show), and miss the quit panel's buttons, so the quit panel stays up for its picture.
minigame_script() {
  local game="$1" end="$2" leave="$3" t q
  q="$(minigame_quit_time "$leave")"
  {
    echo "6 screenshot @$game-start.png"
    minigame_press 8 540 810
    minigame_play "$game"
    echo "$end screenshot @$game-end.png"
    for t in $(seq 0 0.5 4); do minigame_press "$(awk -v l="$leave" -v t="$t" 'BEGIN { print l + t }')" 540 610; done
    echo "$q screenshot @$game-quit-needle.png"
    awk -v q="$q" 'BEGIN { print q + 0.1, "quit" }'
  } | sort -g -s -k1,1
}
