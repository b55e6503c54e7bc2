// The help page the start dialog's Help button opens: how to play.
#include "tools/datagen/Generator.h"

namespace datagen {

// Writes the whole manual as one page, help/index.html under the data folder, and returns
// WriteText's result, so a failed write reaches the caller. The text is fixed and nothing in it is
// computed. What it says about the game has to be kept in step by hand with the level data, for
// example that Dragon has more levels: its lists hold 13 and 12 entries where the other two ways
// have 10.
bool WriteHelp(const std::string& data) {
    // A raw string, so the quotes and line breaks go into the page exactly as typed. The text ends
    // at the first closing parenthesis directly followed by a double quote, so that pair must not
    // occur inside the page. The doctype follows the opening parenthesis at once, which keeps an
    // empty line from coming before it.
    const std::string page = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Tarvok - how to play</title>
<style>
body { font-family: sans-serif; background: #0b0d1e; color: #e8ecff; max-width: 46em; margin: 2em auto; line-height: 1.5; }
h1, h2 { color: #ffd36b; }
table { border-collapse: collapse; }
td, th { border: 1px solid #445; padding: 0.3em 0.7em; text-align: left; }
</style>
</head>
<body>
<h1>Tarvok</h1>
<p>Waves of alien swarms fly in, take their places in formation and dive at your ship. Shoot them
down before your energy runs out. Each level ends when its last wave is cleared; a boss holds the
level until it is destroyed.</p>

<h2>Controls</h2>
<table>
<tr><th>Action</th><th>Keyboard and mouse</th><th>Gamepad</th></tr>
<tr><td>Move the ship</td><td>mouse</td><td>stick</td></tr>
<tr><td>Fire</td><td>left mouse button, Space, Z or left Ctrl</td><td>button 1 or 2</td></tr>
<tr><td>Pause</td><td>P</td><td></td></tr>
<tr><td>Give up the game</td><td>Escape</td><td></td></tr>
</table>
<p>The start dialog chooses the window or full screen and the gamepad. The options screen sets the
music and effects volumes, the difficulty (Easy, Normal, Hard) and the campaign.</p>

<h2>Energy and weapons</h2>
<p>Your energy is the bar at the bottom of the screen. Hits and collisions cost energy; destroying
aliens earns it back. The more energy you hold, the stronger your weapon: small shots, double shots,
piercing shots, fireballs, lasers and at the top the special-weapon arms. An alarm sounds when the
energy is low.</p>

<h2>The three ways</h2>
<ul>
<li><b>Eagle</b> - the ship flies free over the whole screen.</li>
<li><b>Tiger</b> - the ship holds the bottom line and moves only sideways; the aliens fire less.</li>
<li><b>Dragon</b> - the long road: more levels, more divers, more fire.</li>
</ul>
<p>There are two campaigns, each with its own levels for the three ways.</p>

<h2>Bonuses</h2>
<p>Golden special aliens drop a bonus when they are shot down. Fly into it to pick it up.</p>
<table>
<tr><th>Bonus</th><th>Effect</th></tr>
<tr><td>Shield</td><td>an electric shield for a while</td></tr>
<tr><td>Speed up</td><td>a faster ship</td></tr>
<tr><td>Power up</td><td>more energy</td></tr>
<tr><td>1000</td><td>a thousand points</td></tr>
<tr><td>Max power</td><td>full energy</td></tr>
<tr><td>Smart bomb</td><td>damages every alien and clears the enemy shots</td></tr>
<tr><td>Auto fire</td><td>faster fire</td></tr>
<tr><td>Electro</td><td>a flash that clears the enemy shots</td></tr>
</table>

<h2>Watch out for</h2>
<ul>
<li>The capturer: its tractor beam pulls your ship away. Shoot it while it holds the ship and the
ship comes back as a twin that fires beside you.</li>
<li>Red alert: a blinking alien turns the screen red and the fire heavier until it is destroyed.</li>
<li>Eggs: shoot them before they hatch.</li>
<li>Sea serpents swim under the water and fire-snakes cross the sky.</li>
</ul>
</body>
</html>
)";
    // The slash is added here, so the folder is given without one at its end.
    return WriteText(data + "/help/index.html", page);
}

}  // namespace datagen
