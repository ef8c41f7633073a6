// The page's side of the browser front end (see src/web/WebApp.cpp), linked into starvane.js.
mergeInto(LibraryManager.library, {
  // The save's folder is IndexedDB through emscripten's IDBFS: a change in its files (a commit of
  // the store) is copied to the database once the frame is done. One copy at a time; a change made
  // meanwhile is copied by the next.
  $starvaneSave: {
    signature: '',
    busy: false,
    again: false,
    waiters: [],
    sign: function() {
      var out = [];
      var walk = function(dir) {
        var names;
        try { names = FS.readdir(dir); } catch (e) { return; }
        names.forEach(function(n) {
          if (n === '.' || n === '..') return;
          var path = dir + '/' + n;
          var st = FS.stat(path);
          if (FS.isDir(st.mode)) walk(path);
          else out.push(path + ':' + st.size + ':' + st.mtime.getTime());
        });
      };
      walk('/save');
      return out.join('|');
    },
    sync: function(done) {
      if (done) starvaneSave.waiters.push(done);
      if (starvaneSave.busy) { starvaneSave.again = true; return; }
      starvaneSave.busy = true;
      starvaneSave.signature = starvaneSave.sign();
      FS.syncfs(false, function(err) {
        starvaneSave.busy = false;
        if (err) console.error('save: cannot store the save in the browser: ' + err);
        if (starvaneSave.again) { starvaneSave.again = false; starvaneSave.sync(); return; }
        var waiters = starvaneSave.waiters;
        starvaneSave.waiters = [];
        waiters.forEach(function(w) { w(); });
      });
    },
  },
  web_sync_save_if_changed__deps: ['$starvaneSave'],
  web_sync_save_if_changed: function() {
    if (starvaneSave.sign() !== starvaneSave.signature) starvaneSave.sync();
  },
  web_flush_save__deps: ['$starvaneSave'],
  web_flush_save: function() {
    starvaneSave.sync(function() { if (Module.onSaveFlushed) Module.onSaveFlushed(); });
  },
  web_request_fullscreen: function() {
    if (Module.requestGameFullscreen) Module.requestGameFullscreen();
  },
  web_show_menu_extras: function(open) {
    if (Module.showMenuExtras) Module.showMenuExtras(open !== 0);
  },
  // SDL's audio back end calls two helpers of emscripten's own library that nothing else pulls in.
  web_first_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  web_first_frame: function() {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },
  // The context SDL creates next enables only what the game asks for: by default emscripten enables
  // every extension the browser offers, one round trip to the GPU process each, before the first
  // frame. The game's drawing is WebGL2 core.
  web_lean_context__deps: ['$EGL'],
  web_lean_context: function() {
    EGL.contextAttributes.enableExtensionsByDefault = false;
  },

  // The game's output reaches the page through emscripten's terminal, which takes it a byte at a
  // time (a call and an array push for each), and a bot run writes some twenty lines a play from
  // within its steps. Here each write's lines go out whole, the same lines to the same callbacks;
  // a write with a zero byte in it (which the terminal leaves out) goes the byte-wise way.
  $starvaneTerminal__deps: ['$TTY'],
  $starvaneTerminal__postset: 'starvaneTerminal();',
  $starvaneTerminal: function() {
    var byteWise = TTY.stream_ops.write;
    TTY.stream_ops.write = function(stream, buffer, offset, length, pos) {
      var ops = stream.tty && stream.tty.ops;
      var print = ops === TTY.default_tty_ops ? out : ops === TTY.default_tty1_ops ? err : null;
      var bytes = buffer.subarray(offset, offset + length);
      if (!print || bytes.indexOf(0) >= 0) return byteWise(stream, buffer, offset, length, pos);
      var tty = stream.tty;
      var start = 0;
      for (var end = bytes.indexOf(10); end >= 0; end = bytes.indexOf(10, start)) {
        var line = bytes.subarray(start, end);
        if (tty.output.length > 0) {
          // The line's start came in an earlier write.
          for (var i = 0; i < line.length; i++) tty.output.push(line[i] & 255);
          line = tty.output;
          tty.output = [];
        }
        print(UTF8ArrayToString(line, 0, line.length));
        start = end + 1;
      }
      for (var j = start; j < bytes.length; j++) tty.output.push(bytes[j] & 255);
      if (length) stream.node.timestamp = Date.now();
      return length;
    };
  },
  web_flush_console__deps: ['$starvaneTerminal'],
  web_flush_console: function() {
    if (Module.flushConsole) Module.flushConsole();
  },
  web_stopped: function(why) {
    if (Module.onStopped) Module.onStopped(UTF8ToString(why));
  },
});
