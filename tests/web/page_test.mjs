// The web page in headless Chromium: the splash hands on to the menu, the first click starts the
// page's sound, a coin balance written in the menu survives a reload, the level button and the play button load level 1, and the picture shows
// the level; a reward's coins survive a reload or a closed tab at once after the write. Prints the
// page's load time to the first menu frame and a level's frames per second.
//   node page_test.mjs BUILD_FOLDER OUTPUT_FOLDER
// Needs THRONE_PLAYWRIGHT (a folder holding node_modules/playwright-core) and CHROMIUM (the
// browser to run); scripts/test-web.sh sets both.
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../app/player/web/serve.mjs';

const require = createRequire(join(process.env.THRONE_PLAYWRIGHT, 'package.json'));
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');

const [buildFolder, outFolder] = process.argv.slice(2);
const width = 1280, height = 720;
let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  ok ? passes++ : failures++;
  return ok;
}

const server = await serve(buildFolder, 0);
const url = `http://127.0.0.1:${server.address().port}/throne.html?mouse`;
const profile = mkdtempSync(join(tmpdir(), 'throne-chromium-'));
const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
  // WebGL 2 on the CPU (SwiftShader), as no GPU is used.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM, headless: true, args: flags,
  viewport: { width, height }, chromiumSandbox: false,
});
const touchProfile = mkdtempSync(join(tmpdir(), 'throne-chromium-touch-'));
let touchContext = null, journalContext = null;
const journalProfile = mkdtempSync(join(tmpdir(), 'throne-chromium-journal-'));
let page = context.pages()[0] || await context.newPage();
function watch(p) {
  p.on('console', (m) => { if (m.type() === 'error') console.log(`  page error: ${m.text()}`); });
  p.on('pageerror', (e) => console.log(`  page exception: ${e.message}`));
}
watch(page);

// The player's log lines with the page's clock (performance.now()), from the page itself.
async function lineTime(pattern, timeout) {
  const handle = await page.waitForFunction((source) => {
    const re = new RegExp(source);
    const line = (window.throneLines || []).find(([, text]) => re.test(text));
    return line ? line[0] : null;
  }, pattern.source, { timeout, polling: 100 });
  return handle.jsonValue();
}
const ask = (fn, arg) => page.evaluate(([f, a]) => Module.ccall(f, 'string', ['string'], [a]), [fn, arg]);

// Clicks a button by its object path once it is on screen and has stood still for three looks
// (menu pages slide), as a person would.
async function click(path, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = '', still = 0;
  while (Date.now() < end) {
    const at = await ask('throne_button_position', path);
    const [x, y] = at.split(' ').map(Number);
    const onScreen = at !== '' && x >= 0 && x < width && y >= 0 && y < height;
    still = onScreen && at === last ? still + 1 : 0;
    last = at;
    if (still >= 3) {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.waitForTimeout(80);
      await page.mouse.up();
      await page.waitForTimeout(300);
      return true;
    }
    await page.waitForTimeout(250);
  }
  return false;
}

// Share of pixels of a screenshot that pass a test; colours as 0..1.
function share(png, test, region = { x0: 0, y0: 0, x1: 1, y1: 1 }) {
  let n = 0, hit = 0;
  for (let y = Math.floor(region.y0 * png.height); y < region.y1 * png.height; y += 2)
    for (let x = Math.floor(region.x0 * png.width); x < region.x1 * png.width; x += 2) {
      const i = (y * png.width + x) * 4;
      n++;
      if (test(png.data[i] / 255, png.data[i + 1] / 255, png.data[i + 2] / 255)) hit++;
    }
  return hit / n;
}
async function shot(name) {
  const bytes = await page.screenshot({ path: join(outFolder, name) });
  return PNG.sync.read(bytes);
}

try {
  // 1. A fresh profile: the splash, then the loading screen, then the menu, on their own.
  await page.goto(url);
  const firstFrame = await lineTime(/scene 'Splash' loaded/, 60000);
  const splash = await shot('splash.png');
  check(share(splash, (r, g, b) => r + g + b > 0.3) > 0.05, 'the splash is drawn');
  const menuFrame = await lineTime(/scene 'MainMenu' loaded/, 90000);
  check(true, `the splash hands on to the menu (${((menuFrame - firstFrame) / 1000).toFixed(1)} s of intro and loading screen)`);
  await page.waitForTimeout(500);
  const menu = await shot('menu.png');
  // The play button (yellow) stands where its layout says, and the picture around it is another.
  const [px, py] = (await ask('throne_button_position', 'Canvas/Screen0/StartBtn')).split(' ').map(Number);
  const yellow = (r, g, b) => r > 0.8 && g > 0.6 && b < 0.4;
  const button = share(menu, yellow, { x0: (px - 60) / width, y0: (py + 25) / height, x1: (px + 60) / width, y1: (py + 45) / height });
  const around = share(menu, yellow, { x0: 0, y0: (py + 80) / height, x1: 1, y1: 1 });
  check(button > 0.9 && around < 0.05, `the menu shows its play button at (${px}, ${py})`);

  // 2. Coins: in the shop, a king the player cannot afford offers the reward panel, whose video
  // pays 1000; the balance is written to the preference store and saved.
  const before = Number(await ask('throne_label_text', 'Canvas/Balance'));
  // Sound: a browser lets the page's audio context run only after a gesture, and the page resumes
  // it at the first click, touch or key. Headless Chromium lets it run at once, so the test holds it
  // as a person's browser would before that first click; the click starts it, and the menu's tune
  // plays in it (an OpenAL source playing, the context's clock going on).
  await page.evaluate(() => AL.currentCtx.audioCtx.suspend());
  const sound = () => page.evaluate(() => {
    const ctx = typeof AL !== 'undefined' && AL.currentCtx;
    if (!ctx) return null;
    return { state: ctx.audioCtx.state, time: ctx.audioCtx.currentTime,
      playing: Object.values(ctx.sources).filter((s) => s && s.state === 0x1012 /* AL_PLAYING */).length };
  });
  const soundBefore = await sound();
  check(await click('Canvas/Screen0/StartBtn'), 'start is clicked');
  const soundAfter = await sound();
  await page.waitForTimeout(400);
  const soundLater = await sound();
  check(soundBefore !== null && soundBefore.state === 'suspended' &&
        soundAfter !== null && soundAfter.state === 'running' && soundAfter.playing > 0 &&
        soundLater.time > soundAfter.time + 0.2,
        `after the first click the page's audio runs and plays the menu's tune (before: ${JSON.stringify(soundBefore)}, ` +
        `after: ${JSON.stringify(soundAfter)}, 0.4 s later: ${soundLater && soundLater.time.toFixed(2)} s)`);
  check(await click('Canvas/Screen2/RightBtn'), 'the shop shows the next king');
  check(await click('Canvas/Screen2/RewardOfferBtn'), 'the reward offer is clicked');
  check(await click('Canvas/RewardPanel/Box/WatchBtn'), 'the reward panel\'s watch button is clicked');
  await page.waitForFunction((b) => Number(Module.ccall('throne_label_text', 'string', ['string'], ['Canvas/Balance'])) > b,
    before, { timeout: 20000, polling: 200 });
  const balance = await ask('throne_label_text', 'Canvas/Balance');
  check(Number(balance) === before + 1000, `the video pays 1000 coins (balance ${balance})`);
  await page.waitForFunction(() => Module.throneSaves.requested > 0 && Module.throneSaves.done === Module.throneSaves.requested,
    null, { timeout: 10000, polling: 100 });

  // 3. A reload: the saved data is loaded before the engine starts.
  await page.reload();
  await lineTime(/scene 'Splash' loaded/, 60000);
  await page.waitForTimeout(300);
  check(await click('Canvas/SkipBtn'), 'the intro is skipped');
  await lineTime(/scene 'MainMenu' loaded/, 30000);
  await page.waitForTimeout(300);
  check(await ask('throne_label_text', 'Canvas/Balance') === balance, `the balance survives the reload (${balance})`);

  // 4. Level 1 from the menu: start, the shop's next, the level button, play.
  check(await click('Canvas/Screen0/StartBtn'), 'start is clicked');
  check(await click('Canvas/Screen2/NextBtn'), 'the shop\'s next is clicked');
  check(await click('Canvas/Screen1/Levels123/LevelButton1'), 'level 1\'s button is clicked');
  check(await click('Canvas/Screen1/PlayBtn'), 'play is clicked');
  const levelStart = await lineTime(/scene 'Level 1' loaded/, 30000);
  check(levelStart > 0, 'level 1 is loaded');
  await page.waitForTimeout(1500);
  const level = await shot('level1.png');
  // Level 1 from its start, facing the armoury: the hall's east wall with the armoury's doorway in
  // the middle, the sky over the doorway, the brown floor below; regions as shares of the picture,
  // x from the left, y from the top. The floor's stones are warm, their darker joints a share of it.
  const sky = share(level, (r, g, b) => b > r + 0.15, { x0: 0.46, y0: 0.16, x1: 0.54, y1: 0.34 });
  const wall = share(level, (r, g, b) => !(b > r + 0.15), { x0: 0.1, y0: 0.3, x1: 0.38, y1: 0.68 });
  const floor = share(level, (r, g, b) => r > b + 0.06 && g > b && r + g + b > 0.45 && r + g + b < 1.8,
    { x0: 0.4, y0: 0.85, x1: 0.6, y1: 1 });
  check(sky > 0.9, `the sky is above the armoury's doorway (${(sky * 100).toFixed(0)} % blue)`);
  check(wall > 0.9, `the hall's wall stands beside it (${(wall * 100).toFixed(0)} % not sky)`);
  check(floor > 0.75, `the floor is below (${(floor * 100).toFixed(0)} % brown)`);

  // 5. Frames per second of the level (software WebGL): animation frames over three seconds.
  const fps = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      frames++;
      if (performance.now() - start < 3000) requestAnimationFrame(count);
      else done(frames * 1000 / (performance.now() - start));
    };
    requestAnimationFrame(count);
  }));
  await context.close();

  // 6. A touch screen: the page turns the on-screen controls on, and a tap presses a button.
  touchContext = await chromium.launchPersistentContext(touchProfile, {
    executablePath: process.env.CHROMIUM, headless: true, args: flags,
    viewport: { width, height }, chromiumSandbox: false, hasTouch: true,
  });
  page = touchContext.pages()[0] || await touchContext.newPage();
  watch(page);
  await page.goto(url.replace('?mouse', ''));
  await lineTime(/scene 'Splash' loaded/, 60000);
  const tapAt = async (path) => {
    await page.waitForTimeout(500);
    const [x, y] = (await ask('throne_button_position', path)).split(' ').map(Number);
    await page.touchscreen.tap(x, y);
  };
  await tapAt('Canvas/SkipBtn');
  await lineTime(/scene 'MainMenu' loaded/, 20000);
  check(true, 'a tap on the skip button opens the menu');
  await page.waitForTimeout(500);
  const touchMenu = await shot('menu-touch.png');
  // The move stick's knob (lower left): drawn only while a level is played, on a touch screen.
  const margin = Math.min(width, height) * 0.12 * 1.4;
  const knob = { x0: (margin - 10) / width, y0: (height - margin - 10) / height, x1: (margin + 10) / width, y1: (height - margin + 10) / height };
  const light = (png) => share(png, (r, g, b) => (r + g + b) / 3 > 0.6, knob);
  await page.goto(url.replace('?mouse', '?arg=--scene&arg=Level%201'));
  await lineTime(/scene 'Level 1' loaded/, 60000);
  await page.waitForTimeout(1500);
  const touchLevel = await shot('level1-touch.png');
  check(light(touchLevel) > 0.9 && light(touchMenu) < 0.1 && light(menu) < 0.1,
        'the on-screen sticks are drawn in a level on a touch screen only, not over the menu');

  // 7. ?inspector: the ad inspector's dark panel over the menu's left side.
  await page.goto(url + '&inspector');
  await lineTime(/scene 'Splash' loaded/, 60000);
  await tapAt('Canvas/SkipBtn');
  await lineTime(/scene 'MainMenu' loaded/, 20000);
  await page.waitForTimeout(500);
  const inspected = await shot('menu-inspector.png');
  const panel = { x0: 0.02, y0: 0.6, x1: 0.4, y1: 0.95 };
  const dark = (png) => share(png, (r, g, b) => (r + g + b) / 3 < 0.25, panel);
  check(dark(inspected) > 0.7 && dark(menu) < 0.2,
        `?inspector shows the ad inspector (${(dark(inspected) * 100).toFixed(0)} % of its corner dark)`);

  // 8. A reward's coins survive a reload or a closed tab right after the write, while the data
  // folder's save to IndexedDB is still running: the page keeps each write in its journal and
  // replays it at the next start. The menu is booted directly; the reward's payment is the menu's
  // own (MainMenu.OncompleteAd, which the rewarded video calls); after each reload or closed tab
  // the next start's balance must hold every coin paid so far.
  journalContext = await chromium.launchPersistentContext(journalProfile, {
    executablePath: process.env.CHROMIUM, headless: true, args: flags,
    viewport: { width: 320, height: 240 }, chromiumSandbox: false,
  });
  const keep = journalContext.pages()[0] || await journalContext.newPage();  // the browser stays open
  const menuUrl = url + '&arg=--scene&arg=MainMenu';
  // The balance the menu shows once it has started on a freshly loaded page (the page's own marker
  // is gone after a reload).
  const balanceAfterStart = async (p) => {
    const end = Date.now() + 60000;
    while (Date.now() < end) {
      const text = await p.evaluate(() => {
        if (window.throneTrial || typeof Module === 'undefined' || !Module.ccall) return '';
        if (!(window.throneLines || []).some(([, t]) => /scene 'MainMenu' loaded/.test(t))) return '';
        return Module.ccall('throne_label_text', 'string', ['string'], ['Canvas/Balance']);
      }).catch(() => '');
      if (text !== '') return Number(text);
      await new Promise((r) => setTimeout(r, 20));
    }
    throw new Error('the menu did not start after a reload or a closed tab');
  };
  const pay = (p, reloadAfter) => p.evaluate((delay) => {
    window.throneTrial = true;
    const paid = Module.ccall('throne_call', 'number', ['string', 'string', 'string'], ['MainMenu', 'MainMenu', 'OncompleteAd']);
    if (delay === 0) location.reload();
    else if (delay > 0) setTimeout(() => location.reload(), delay);
    return paid;
  }, reloadAfter).catch(() => 1);  // a reload at once may end the call's page before it answers
  let gamePage = await journalContext.newPage();
  watch(gamePage);
  await gamePage.goto(menuUrl);
  let expected = await balanceAfterStart(gamePage);
  const trials = 30, lost = [];
  const journalStart = Date.now();
  for (const how of ['reload', 'close'])
    for (const delay of [0, 5, 20])
      for (let trial = 0; trial < trials; trial++) {
        if (how === 'reload') {
          await pay(gamePage, delay);
        } else {
          await pay(gamePage, -1);
          if (delay) await new Promise((r) => setTimeout(r, delay));
          await gamePage.close();
          gamePage = await journalContext.newPage();
          watch(gamePage);
          await gamePage.goto(menuUrl);
        }
        expected += 1000;
        const found = await balanceAfterStart(gamePage);
        if (found !== expected) lost.push(`${how} ${delay} ms, trial ${trial + 1}: ${found} of ${expected} coins`);
        expected = found;
      }
  check(lost.length === 0, `a reward's coins survive a reload and a closed tab 0, 5 and 20 ms after the write ` +
        `(${trials} times each, ${((Date.now() - journalStart) / 1000).toFixed(0)} s)` +
        (lost.length ? `: lost in ${lost.length} of ${6 * trials}: ${lost.slice(0, 6).join('; ')}` : ''));
  const journalLeft = await gamePage.evaluate(async () => {
    while (Module.throneSaves.done !== Module.throneSaves.requested) await new Promise((r) => setTimeout(r, 50));
    return Module.throneJournal.size();
  });
  check(journalLeft === 0, `the journal is empty once the data folder is saved (${journalLeft} lines left)`);

  // A session whose saved data cannot be loaded (IndexedDB refuses it once) runs on an empty folder and
  // keeps nothing of its own: the saved folder is left as it was (a save would replace it with
  // the empty one), no journal line is added, and the next start has the balance from before.
  const savedFolder = (p) => p.evaluate(() => new Promise((done) => {
    const open = indexedDB.open('/data');
    open.onerror = () => done('cannot be opened');
    open.onsuccess = () => {
      const db = open.result, entries = [];
      const walk = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      walk.onsuccess = () => {
        const at = walk.result;
        if (!at) {
          db.close();
          done(entries.join(' '));
          return;
        }
        entries.push(`${at.key}@${+at.value.timestamp}:${at.value.contents ? at.value.contents.length : '-'}`);
        at.continue();
      };
    };
  }));
  await gamePage.goto(url.replace(/throne\.html.*$/, 'throne.js'));  // the page's origin, without the game
  const folderBefore = await savedFolder(gamePage);
  const refused = await journalContext.newPage();
  await refused.addInitScript(() => {  // the load's request fails; later ones would not
    const open = IDBFactory.prototype.open;
    let refuse = true;
    IDBFactory.prototype.open = function (...args) {
      if (!refuse) return open.apply(this, args);
      refuse = false;
      throw new Error('IndexedDB refused for the test');
    };
  });
  await refused.goto(menuUrl);
  const refusedStart = await balanceAfterStart(refused);
  await pay(refused, -1);
  await refused.waitForTimeout(500);  // a save would have finished by now
  const refusedKept = await refused.evaluate(() => [Module.throneSaves.done, Module.throneJournal.size()]);
  await refused.close();
  const folderAfter = await savedFolder(gamePage);
  await gamePage.goto(menuUrl);
  const balanceThen = await balanceAfterStart(gamePage);
  check(folderBefore.includes('/data/prefs.sqlite') && folderAfter === folderBefore &&
        refusedKept.join() === '0,0' && balanceThen === expected,
        `a session that cannot load the saved data keeps nothing over it (it started with ${refusedStart} coins; ` +
        `saves done and journal lines: ${refusedKept.join(', ')}; folder ${folderAfter === folderBefore ? 'unchanged' : 'changed'}; ` +
        `the next start has ${balanceThen} of ${expected} coins)`);
  await keep.close();

  const report = { loadToFirstFrameMs: Math.round(firstFrame), loadToMenuMs: Math.round(menuFrame),
    levelFps: Math.round(fps * 10) / 10 };
  writeFileSync(join(outFolder, 'timings.json'), JSON.stringify(report, null, 2) + '\n');
  console.log(`page load to the first frame (the splash): ${report.loadToFirstFrameMs} ms; ` +
              `to the first menu frame: ${report.loadToMenuMs} ms; level 1: ${report.levelFps} frames/s`);
} catch (error) {
  check(false, `the page test ran to its end: ${error.message.split('\n')[0]}`);
  await page.screenshot({ path: join(outFolder, 'failure.png') }).catch(() => {});
} finally {
  await context.close().catch(() => {});
  if (touchContext) await touchContext.close().catch(() => {});
  if (journalContext) await journalContext.close().catch(() => {});
  server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(touchProfile, { recursive: true, force: true });
  rmSync(journalProfile, { recursive: true, force: true });
}
console.log(`web: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
